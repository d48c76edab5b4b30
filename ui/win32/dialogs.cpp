/*
 * Wraps the system's modal dialogs for one owner window. Plain message boxes go through
 * caption_fitting_message_box; the report, row-choice and detailed-question boxes come from their
 * own files. The file and folder choosers use the common open/save dialog and the shell folder
 * picker, and the text prompt is built from an in-memory dialog template. Every method that shows
 * a dialog holds a modal_scope on the object while it is open. Texts are widened to UTF-16 on the
 * way in and narrowed on the way back, and a cancelled or failed dialog gives std::nullopt or
 * answer::cancel.
 */
#include "ui/win32/dialogs.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/win32/caption_box.h"
#include "ui/win32/question_box.h"
#include "ui/win32/report_box.h"
#include "ui/win32/row_choice_box.h"

namespace ui::win32 {

// Builds the common dialog's filter: a name and its patterns, each ended by a NUL, with one more
// NUL ending the list. An entry "Archives" with patterns "*.a" and "*.b" gives
// "Archives\0*.a;*.b\0\0".
std::wstring open_dialog_filter(const std::string& filter) {
  std::wstring result;
  for (const commands::filter_entry& entry : commands::filter_entries(filter)) {
    std::string patterns;
    for (const std::string& pattern : entry.patterns) patterns += (patterns.empty() ? "" : ";") + pattern;
    result += platform::widen(entry.name);
    result += L'\0';
    result += platform::widen(patterns);
    result += L'\0';
  }
  result += L'\0';
  return result;
}

int dialogs::message_box(const std::wstring& text, const std::wstring& caption, UINT type) {
  modal_scope scope(*this);
  // Every box is application-modal, whatever `type` asks for.
  return caption_fitting_message_box(owner_, text.c_str(), caption.c_str(), type | MB_APPLMODAL);
}

void dialogs::show_box(const std::string& caption, const std::string& text, bool error_icon) {
  message_box(platform::widen(text), platform::widen(caption), MB_OK | (error_icon ? MB_ICONERROR : 0));
}

void dialogs::show_report(const std::string& caption, const std::string& text, HFONT font) {
  modal_scope scope(*this);
  show_report_box(owner_, font, caption, text);
}

std::optional<std::size_t> dialogs::choose_row(const platform::row_choice& choice, HFONT font) {
  modal_scope scope(*this);
  return show_row_choice_box(owner_, font, choice);
}

platform::answer dialogs::ask(const platform::question& q, HFONT font) {
  // A question with details needs the custom box; without details the system message box is
  // enough.
  if (!q.details.empty()) {
    modal_scope scope(*this);
    return ask_with_details(owner_, font, q);
  }
  const std::string& text = q.text;
  // Any choice set other than yes_no_cancel is asked as OK/Cancel.
  const bool yes_no = q.choices == platform::buttons::yes_no_cancel;
  // A plain question: the buttons say what is asked. The first button is the default.
  switch (message_box(platform::widen(text), platform::widen(q.caption), yes_no ? MB_YESNOCANCEL : MB_OKCANCEL)) {
    case IDOK: return platform::answer::ok;
    case IDYES: return platform::answer::yes;
    case IDNO: return platform::answer::no;
    default: return platform::answer::cancel;  // also the close box
  }
}

std::optional<std::string> dialogs::open_file(const commands::file_dialog_request& request) {
  const std::wstring title = platform::widen(request.title);
  const std::wstring filter = open_dialog_filter(request.filter);
  const std::wstring extension = platform::widen(request.default_suffix);
  const std::wstring directory = platform::widen(request.start_dir);
  // Long paths fit: the buffer holds what the dialog may give back.
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW settings{};
  settings.lStructSize = sizeof settings;
  settings.hwndOwner = owner_;
  // A filter with no entries is only the closing NUL, size 1, so no filter is passed.
  settings.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
  settings.nFilterIndex = 1;
  settings.lpstrFile = file.data();
  settings.nMaxFile = static_cast<DWORD>(file.size());
  settings.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
  settings.lpstrTitle = title.c_str();
  settings.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The read-only box hidden, resizable, nothing added to the recent
  // documents; a typed name of a missing file comes back as chosen.
  settings.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_DONTADDTORECENT | OFN_NOCHANGEDIR;
  // Saving adds the overwrite prompt and requires the folder to exist.
  if (request.to_save) settings.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  modal_scope scope(*this);
  // Cancelling and failing both return false and both give nullopt.
  if (!(request.to_save ? GetSaveFileNameW(&settings) : GetOpenFileNameW(&settings))) return std::nullopt;
  return platform::narrow(file.data());
}

namespace {
template <typename T>
struct com_ptr {
  T* p = nullptr;
  ~com_ptr() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};
}  // namespace

std::optional<std::string> dialogs::choose_folder(const std::string& caption, const std::string& start_dir) {
  com_ptr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                              reinterpret_cast<void**>(&dialog.p))))
    return std::nullopt;
  FILEOPENDIALOGOPTIONS options = 0;
  // The dialog's current options are kept, and the folder options are added to them.
  dialog->GetOptions(&options);
  // Folders only, real ones; the dialog has its button for a new folder.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
  dialog->SetTitle(platform::widen(caption).c_str());
  // A start folder that cannot be parsed is skipped, and the dialog opens where it would by
  // default.
  if (!start_dir.empty()) {
    com_ptr<IShellItem> folder;
    if (SUCCEEDED(SHCreateItemFromParsingName(platform::widen(start_dir).c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(&folder.p))))
      dialog->SetFolder(folder.p);
  }
  modal_scope scope(*this);
  // Show also returns a failure code when the user cancels, so cancelling ends here.
  if (FAILED(dialog->Show(owner_))) return std::nullopt;
  com_ptr<IShellItem> chosen;
  if (FAILED(dialog->GetResult(&chosen.p))) return std::nullopt;
  wchar_t* path = nullptr;
  // The shell allocates the path with the COM allocator, so it is freed with CoTaskMemFree once
  // narrowed.
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
  std::string result = platform::narrow(path);
  CoTaskMemFree(path);
  return result;
}

namespace {

// A dialog template built in memory: no resource script for one text field.
class dialog_template {
 public:
  // Lays out the DLGTEMPLATE header: style with DS_SETFONT, extended style, item count, place and
  // size, menu, class and title, then the font's point size and face name, which DS_SETFONT
  // requires. count_at_ remembers where the item count lies.
  dialog_template(const std::wstring& caption, DWORD style, short width, short height) {
    add_dword(style | DS_SETFONT);
    add_dword(0);
    count_at_ = words_.size();
    words_.push_back(0);
    for (const short value : {short{0}, short{0}, width, height}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard class
    add_text(caption);
    words_.push_back(8);
    add_text(L"MS Shell Dlg");
  }
  // A control of a system class (0x80 button, 0x81 edit).
  void add(WORD system_class, const std::wstring& text, DWORD style, short x, short y, short width, short height,
           WORD id) {
    // Each DLGITEMTEMPLATE must begin on a DWORD boundary, and words_ holds WORDs, so an odd count
    // gets one padding word.
    if (words_.size() % 2) words_.push_back(0);  // each item starts on a DWORD
    add_dword(style | WS_CHILD | WS_VISIBLE);
    add_dword(0);
    for (const short value : {x, y, width, height}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(id);
    // 0xFFFF followed by a class number names a predefined system class instead of a class name
    // string.
    words_.push_back(0xFFFF);
    words_.push_back(system_class);
    add_text(text);
    words_.push_back(0);  // no creation data
    // Keeps the header's item count equal to the number of controls added.
    ++words_[count_at_];
  }
  // The pointer points into words_, so it is valid only while the template lives and no further
  // add calls are made.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void add_dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void add_text(const std::wstring& text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }
  std::vector<WORD> words_;
  std::size_t count_at_ = 0;
};

// The control id of the edit field, used when building the template and when reading the field
// back.
constexpr WORD text_field = 100;

struct text_box_state {
  std::wstring text;
  bool accepted = false;
};

INT_PTR CALLBACK text_box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  // DWLP_USER is zero before WM_INITDIALOG stores the state, so `state` is null for any earlier
  // messages.
  auto* state = reinterpret_cast<text_box_state*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(box, DWLP_USER, lparam);
      state = reinterpret_cast<text_box_state*>(lparam);
      HWND field = GetDlgItem(box, text_field);
      SetWindowTextW(field, state->text.c_str());
      // The whole text is selected, so typing replaces it.
      SendMessageW(field, EM_SETSEL, 0, -1);
      // Centred over the owner.
      RECT owner{}, own{};
      // Centres over the parent window, or over the desktop when there is none. With an owner 800
      // wide at left 100 and a box 300 wide, the box's left edge becomes 100 + (800 - 300) / 2 =
      // 350.
      GetWindowRect(GetParent(box) ? GetParent(box) : GetDesktopWindow(), &owner);
      GetWindowRect(box, &own);
      SetWindowPos(box, nullptr, owner.left + ((owner.right - owner.left) - (own.right - own.left)) / 2,
                   owner.top + ((owner.bottom - owner.top) - (own.bottom - own.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
      SetFocus(field);
      // FALSE tells the dialog manager not to move the focus, because SetFocus already placed it
      // in the field.
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        HWND field = GetDlgItem(box, text_field);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
        // The string is resized to the count actually copied, which drops the terminator's slot.
        text.resize(static_cast<std::size_t>(GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
        state->text = text;
        state->accepted = true;
        EndDialog(box, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        // Cancel and the close box leave `accepted` false, so ask_text returns nullopt.
        EndDialog(box, IDCANCEL);
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}

}  // namespace

std::optional<std::string> dialogs::ask_text(const std::string& caption, const std::string& text) {
  // Sizes and places here are in dialog units, scaled by the dialog manager through the MS Shell
  // Dlg font.
  dialog_template box(platform::widen(caption), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 46);
  box.add(0x81, L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 7, 186, 14, text_field);
  box.add(0x80, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 26, 50, 14, IDOK);
  box.add(0x80, L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 143, 26, 50, 14, IDCANCEL);
  // The given text starts in the field, selected.
  text_box_state state{platform::widen(text)};
  modal_scope scope(*this);
  // The return value is not used; the result is read from state.accepted and state.text.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.get(), owner_, text_box_procedure,
                          reinterpret_cast<LPARAM>(&state));
  if (!state.accepted) return std::nullopt;
  return platform::narrow(state.text);
}

}  // namespace ui::win32
