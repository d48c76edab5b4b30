#include "ui/win32/Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include "platform/files.h"
#include "platform/win32/shell.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/window_font.h"

TForm1* Form1 = nullptr;

namespace {

constexpr wchar_t class_name[] = L"TForm1";
// A fixed dialog border with a close box only.
constexpr DWORD form_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD form_ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;

// A component's position and size in the client area.
struct place {
  int left, top, width, height;
};

HWND child(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, DWORD ex_style, place at, int id,
           HFONT font) {
  HWND control = CreateWindowExW(ex_style, type, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.width,
                                 at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

HWND push_button(HWND parent, const wchar_t* text, place at, int id, HFONT font) {
  return child(parent, WC_BUTTONW, text, WS_TABSTOP | BS_PUSHBUTTON, 0, at, id, font);
}

void add_item(HMENU menu, UINT id, const wchar_t* caption) { AppendMenuW(menu, MF_STRING, id, caption); }

HMENU add_submenu(HMENU menu, const wchar_t* caption) {
  HMENU sub = CreatePopupMenu();
  AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), caption);
  return sub;
}

void register_class(HICON icon, HICON small_icon) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = DefWindowProcW;  // replaced per window once it exists
  type.hInstance = GetModuleHandleW(nullptr);
  type.hIcon = icon;
  type.hIconSm = small_icon;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  type.lpszClassName = class_name;
  RegisterClassExW(&type);
}

}  // namespace

TForm1::TForm1(platform::files& fs) : fs_(fs) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(STOWIX_ICON), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  small_icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(STOWIX_ICON), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  register_class(icon_, small_icon_);
  font_ = win32_ui::window_font(false);
  italic_ = win32_ui::window_font(true);

  RECT frame{0, 0, client_width, client_height};
  AdjustWindowRectEx(&frame, form_style, FALSE, form_ex_style);
  window_ = CreateWindowExW(form_ex_style, class_name, L"Qel Stowix", form_style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::window_proc));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
  // The system menu of a fixed dialog: move and close.
  HMENU system = GetSystemMenu(window_, FALSE);
  for (const UINT item : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) DeleteMenu(system, item, MF_BYCOMMAND);
  dialogs_.set_owner(window_);

  // Timer1 counts from the window's creation; its first tick shows the splash.
  SetTimer(window_, Timer1, 100, nullptr);

  build_components();
  build_popup_menu();

  seam_window_ = std::make_unique<win32_ui::main_window>(
      win32_ui::main_window_parts{StatusBar, Label_File, Button_save, Progress, font_, italic_, OpenDialog2, LMDDirDlg1},
      dialogs_, fs_);
  seam_window_->set_status(commands::welcome_text);
  guarded([this] { FormCreate(); });
}

TForm1::~TForm1() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  if (PopupMenu) DestroyMenu(PopupMenu);  // with its submenus
  DeleteObject(font_);
  DeleteObject(italic_);
  if (icon_) DestroyIcon(icon_);
  if (small_icon_) DestroyIcon(small_icon_);
}

void TForm1::build_components() {
  // Created in the order of the keyboard's focus: Button_Open, ListBox,
  // Button_save, Button_Exit, Button_About, Button_Readme.
  Label_File = child(window_, WC_STATICW, L" no file opened",
                     SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | SS_ENDELLIPSIS, WS_EX_STATICEDGE, {8, 8, 625, 25},
                     Label_File_id, italic_);
  Button_Open = push_button(window_, L"Open...", {632, 8, 57, 25}, Button_Open_id, font_);
  list_ = std::make_unique<win32_ui::entry_list>(window_, ListBox_id, RECT{8, 40, 8 + 680, 40 + 385}, font_, state_);
  ListBox = list_->handle();
  Button_save = push_button(window_, L"Save changes", {8, 436, 113, 25}, Button_save_id, font_);
  EnableWindow(Button_save, FALSE);
  Button_Exit = push_button(window_, L"Exit", {612, 436, 75, 25}, Button_Exit_id, font_);
  Button_About = push_button(window_, L"About", {524, 436, 75, 25}, Button_About_id, font_);
  Button_Readme = push_button(window_, L"Read me", {436, 436, 75, 25}, Button_Readme_id, font_);

  // One simple text along the bottom edge, no size grip; the progress bar
  // sits at its right end while a long command runs.
  StatusBar = child(window_, STATUSCLASSNAMEW, L"", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0,
                    {0, 469, client_width, 19}, StatusBar_id, font_);
  SendMessageW(StatusBar, SB_SIMPLE, TRUE, 0);
  Progress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, client_width - 166, 3, 160, 13, StatusBar,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(Progress_id)), GetModuleHandleW(nullptr),
                             nullptr);
}

void TForm1::build_popup_menu() {
  PopupMenu = CreatePopupMenu();
  add_item(PopupMenu, info_on_selected, L"info on selected file");
  AppendMenuW(PopupMenu, MF_SEPARATOR, 0, nullptr);  // N1
  extract_selected = add_submenu(PopupMenu, L"extract selected file(s)...");
  add_item(extract_selected, selected_to_original, L"to original directory(ies)");
  add_item(extract_selected, selected_to_specified, L"to specified directory...");
  extract_all = add_submenu(PopupMenu, L"extract all files...");
  add_item(extract_all, all_to_original, L"to original directory(ies)");
  add_item(extract_all, all_to_specified, L"to specified directory...");
  AppendMenuW(PopupMenu, MF_SEPARATOR, 0, nullptr);  // N2
  replace = add_submenu(PopupMenu, L"replace content...");
  add_item(replace, selected_by_file, L"of selected file (by specified file)");
  selected = add_submenu(replace, L"of selected files...");
  add_item(selected, selected_by_original, L"by corresponding files in the original directories");
  add_item(selected, selected_by_specified, L"by corresponding files in a specified directory...");
  add_item(replace, all_by_original, L"of all files (by files in original directories)");
  add_item(PopupMenu, remove_marker, L"remove marker(s)");
  EnableMenuItem(PopupMenu, remove_marker, MF_BYCOMMAND | MF_GRAYED);
}

void TForm1::show() {
  RECT work{}, frame{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  SetFocus(Button_Open);
}

platform::seams TForm1::seams() { return platform::seams{fs_, *list_, *seam_window_}; }

std::optional<std::string> TForm1::choose_archive(const commands::file_dialog_component& dialog) {
  const std::string& start = dialog.initial_dir;
  return dialogs_.open_file(dialog, start.empty() ? start : fs_.native_path(start));
}

void TForm1::show_splash() {
  if (!splash_) return;
  win32_ui::dialogs::modal_scope scope(dialogs_);
  splash_->show_modal();
}

bool TForm1::modal_box_open() const { return dialogs_.modal_open(); }

void TForm1::stop_timer() { KillTimer(window_, Timer1); }

void TForm1::focus_list() { SetFocus(ListBox); }

void TForm1::close_window() { SendMessageW(window_, WM_CLOSE, 0, 0); }

std::string TForm1::program_file() const { return platform::program_file(); }

void TForm1::open_document(const std::string& native_path) { platform::shell_open(window_, native_path); }

void TForm1::show_popup_menu(POINT at) {
  if (!IsWindowEnabled(ListBox)) return;
  guarded([this] {
    const commands::popup_menu_state items = PopupMenuPopup();
    const auto enable = [this](UINT item, bool on) {
      EnableMenuItem(PopupMenu, item, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    enable(info_on_selected, items.info_on_selected);
    enable(selected_by_file, items.selected_by_file);
    enable(remove_marker, items.remove_marker);
  });
  const auto chosen = static_cast<int>(TrackPopupMenuEx(PopupMenu,
                                                        TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN |
                                                            TPM_VERPOSANIMATION,
                                                        at.x, at.y, window_, nullptr));
  if (chosen != 0) on_command(chosen);
}

void TForm1::on_command(int id) {
  guarded([this, id] {
    switch (id) {
      case Button_Open_id: Button_OpenClick(); break;
      case Button_save_id: Button_saveClick(); break;
      case Button_Readme_id: Button_ReadmeClick(); break;
      case Button_About_id: Button_AboutClick(); break;
      case Button_Exit_id: Button_ExitClick(); break;
      case info_on_selected: info_on_selectedClick(); break;
      case selected_to_original: selected_to_originalClick(); break;
      case selected_to_specified: selected_to_specifiedClick(); break;
      case all_to_original: all_to_originalClick(); break;
      case all_to_specified: all_to_specifiedClick(); break;
      case selected_by_file: selected_by_fileClick(); break;
      case selected_by_original: selected_by_originalClick(); break;
      case selected_by_specified: selected_by_specifiedClick(); break;
      case all_by_original: all_by_originalClick(); break;
      case remove_marker: remove_markerClick(); break;
      default: break;
    }
  });
}

void TForm1::open_dropped(HDROP drop) {
  // One dropped file is opened as a confirmed choice in OpenDialog1 would be.
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    DragFinish(drop);
    open_archive(platform::narrow(path));
    return;
  }
  DragFinish(drop);
}

bool TForm1::pre_translate(MSG& message) {
  if (!IsWindowEnabled(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  const bool key_down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool key_up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if (!key_down && !key_up) return false;
  const bool control = GetKeyState(VK_CONTROL) & 0x8000;
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  HWND focus = GetFocus();
  if (key_down && message.wParam == VK_RETURN) {
    // Enter and keypad Enter press the focused button, as Space does; on
    // the list they report on the selected entry.
    if (focus == ListBox) {
      on_command(info_on_selected);
      return true;
    }
    for (HWND button : {Button_Open, Button_save, Button_Readme, Button_About, Button_Exit})
      if (focus == button) {
        SendMessageW(button, BM_CLICK, 0, 0);
        return true;
      }
    return false;
  }
  if (key_down && message.wParam == 'O' && control && !shift) {
    on_command(Button_Open_id);
    return true;
  }
  const bool menu_key = message.wParam == VK_APPS || (message.wParam == VK_F10 && shift);
  if (focus == ListBox && menu_key) {
    if (key_down) show_popup_menu(list_->keyboard_menu_position());
    return true;  // the key's release would ask for the menu once more
  }
  return false;
}

LRESULT CALLBACK TForm1::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT TForm1::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) on_command(LOWORD(wparam));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      if (header.hwndFrom == ListBox && (header.code == NM_DBLCLK || header.code == NM_RETURN)) {
        // A double-click on a row reports on the selected entry.
        if (header.code == NM_DBLCLK) on_command(info_on_selected);
        return 0;
      }
      LRESULT result = 0;
      if (list_ && list_->on_notify(header, result)) return result;
      break;
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wparam) == ListBox) {
        POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (lparam == -1) at = list_->keyboard_menu_position();
        show_popup_menu(at);
        return 0;
      }
      break;
    case WM_TIMER:
      if (wparam == Timer1) guarded([this] { Timer1Timer(); });
      return 0;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lparam) == Label_File) {
        // Opaque, on the colour of a button's highlight.
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNHIGHLIGHT));
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      }
      break;
    case WM_ACTIVATE:
      // The focus comes back to the component that had it, as in a dialog.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus)) last_focus_ = focus;
      } else if (last_focus_ && IsWindow(last_focus_) && IsWindowEnabled(last_focus_)) {
        SetFocus(last_focus_);
        return 0;
      }
      break;
    case WM_DROPFILES: open_dropped(reinterpret_cast<HDROP>(wparam)); return 0;
    case WM_CLOSE:
      guarded([this] { FormCloseQuery(); });
      DestroyWindow(window_);  // the close goes ahead in every case; unsaved marks are dropped
      return 0;
    case WM_DESTROY:
      KillTimer(window_, Timer1);
      PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}
