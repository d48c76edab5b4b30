/*
 * Builds and runs the main Win32 form. It registers the window class, creates the controls from
 * ui::common's component table in keyboard focus order, builds the popup menu from the common item
 * table, and wires up file dropping, edit watching and the seam objects the core uses.
 * handle_message and pre_translate turn control ids, menu ids, keys and timers into handlers from
 * the common tables and run them through guarded. Control ids fall in two ranges, one for
 * components and one for menu items, which on_command maps back to table entries. lay_out rescales
 * every control and font when the monitor's resolution changes.
 */
#include "ui/win32/Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <functional>
#include <iterator>

#include "platform/files.h"
#include "platform/win32/shell.h"
#include "platform/win32/wide_text.h"
#include "ui/common/window_rules.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/caption_box.h"
#include "ui/win32/file_drag.h"
#include "ui/win32/file_drop_target.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/window_font.h"

TForm1* Form1 = nullptr;

namespace common = ui::common;

namespace {

constexpr wchar_t class_name[] = L"TForm1";
// A fixed dialog border with a close box only.
constexpr DWORD form_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WS_EX_ACCEPTFILES lets the shell send WM_DROPFILES, which open_dropped handles.
// WS_EX_CONTROLPARENT lets dialog-style keyboard navigation enter the child controls.
constexpr DWORD form_ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW | WS_EX_ACCEPTFILES;

// Control ids: the form's table from the first, the menu's from the second on.
constexpr int first_component_id = 100;
// The component range is checked first in on_command, so the two ranges stay apart only while the
// table holds at most 100 components.
constexpr int first_menu_id = 200;
constexpr int component_count = static_cast<int>(std::size(common::form_components));
constexpr int menu_item_count = static_cast<int>(common::popup_item_count);

// Creates a visible child at the given 96-dpi place, with id as its control id, and gives it the
// font without a redraw, since it has just been made.
HWND child(HWND parent, const wchar_t* type, const std::wstring& text, DWORD style, DWORD ex_style,
           const common::rect& at, int id, HFONT font) {
  HWND control = CreateWindowExW(ex_style, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                 at.width, at.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

}  // namespace

// The order of steps is fixed. The window must exist before the timer, controls, menu and watchers
// that name it. The seam window needs StatusBar, Label_File, the save button and Progress, which
// build_component fills in.
TForm1::TForm1(platform::files& fs) : fs_(fs) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Both icons are loaded from one resource, at the system's large and small icon sizes, and the
  // destructor frees them.
  icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(STOWIX_ICON), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  small_icon_ = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(STOWIX_ICON), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  ui::win32::register_class(class_name, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), icon_, small_icon_);
  font_ = ui::win32::window_font(false);
  italic_ = ui::win32::window_font(true);

  // The client area is the form's size at 96 dpi. AdjustWindowRectEx grows it to the outer size
  // that the caption and border need.
  RECT frame{0, 0, common::form_width, common::form_height};
  AdjustWindowRectEx(&frame, form_style, FALSE, form_ex_style);
  // Made at 96 dpi, then laid out at the resolution of the monitor it is on.
  create(form_ex_style, class_name, platform::widen(common::app_title).c_str(), form_style, CW_USEDEFAULT,
         CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr);
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
  // The system menu of a fixed dialog: move and close.
  HMENU system = GetSystemMenu(window_, FALSE);
  for (const UINT item : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) DeleteMenu(system, item, MF_BYCOMMAND);
  dialogs_.set_owner(window_);

  // Timer1 counts from the window's creation; its first tick shows the splash.
  SetTimer(window_, Timer1, common::timer1_interval_ms, nullptr);

  // The order in which controls are made is the keyboard's focus order: in
  // the table's order, the places of those that take the focus are filled
  // in focus order.
  components_.assign(component_count, nullptr);
  const std::vector<const common::form_component*> focus = common::focus_order();
  std::size_t next_in_focus = 0;
  for (const common::form_component& place : common::form_components) {
    // The component is found by its address, so k is its own table row even when it is built in
    // another row's turn. For example, if rows 0 and 2 take the focus and the focus order is row 2
    // then row 0, row 2 is made first, stored at index 2, and given id first_component_id + 2.
    const common::form_component& made = place.tab_order >= 0 ? *focus[next_in_focus++] : place;
    const auto k = static_cast<int>(&made - common::form_components);
    components_[static_cast<std::size_t>(k)] = build_component(made, first_component_id + k);
  }
  build_popup_menu();
  // The watcher is given edits_changed, the message that handle_message turns into
  // EditedFilesChanged.
  edit_watcher_ = std::make_unique<ui::win32::edit_watcher>(window_, edits_changed);
  // A drop seen by the target is only stored here, and a posted files_dropped handles it later.
  // The second callback reports dragging_out_, which is true only while drag_files runs in
  // handle_message.
  drop_target_ = std::make_unique<ui::win32::file_drop_target>(
      window_,
      [this](const std::vector<std::string>& paths, POINT at) {
        pending_drop_ = paths;
        pending_drop_at_ = at;
        PostMessageW(window_, files_dropped, 0, 0);
      },
      [this] { return dragging_out_; });

  seam_window_ = std::make_unique<ui::win32::main_window>(
      *this,
      ui::win32::main_window_parts{StatusBar, Label_File, component(common::save_button), Progress, font_, italic_},
      dialogs_);
  seam_window_->set_status(commands::welcome_text);
  // A window that starts on a monitor other than 96 dpi is laid out once, before FormCreate runs.
  if (const UINT dpi = ui::win32::dpi_of(window_); dpi != ui::win32::base_dpi) lay_out(dpi);
  // FormCreate runs last, once every control, the menu and the seam window exist.
  guarded([this] { FormCreate(); });
}

// The window is destroyed before the fonts that it and its controls use are deleted. IsWindow
// covers the case where WM_CLOSE has already destroyed it.
TForm1::~TForm1() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
  if (PopupMenu) DestroyMenu(PopupMenu);  // with its submenus
  DeleteObject(font_);
  DeleteObject(italic_);
  if (icon_) DestroyIcon(icon_);
  if (small_icon_) DestroyIcon(small_icon_);
}

// Looks the name up in the common table and returns the control at the same index in components_.
// An unknown name gives nullptr.
HWND TForm1::component(std::string_view name) const {
  const common::form_component* found = common::component_named(name);
  return found ? components_[static_cast<std::size_t>(found - common::form_components)] : nullptr;
}

// Scales every control's 96-dpi place to dpi and makes fresh fonts for that dpi. The old fonts are
// deleted only after every control and the seam window have switched to the new ones, so no
// control is left holding a deleted font.
void TForm1::lay_out(UINT dpi, const RECT* frame) {
  using ui::win32::scaled;
  dpi_ = dpi;
  HFONT font = ui::win32::window_font(false, dpi);
  HFONT italic = ui::win32::window_font(true, dpi);
  for (std::size_t k = 0; k < components_.size(); ++k) {
    const common::form_component& component = common::form_components[k];
    const common::rect& at = component.place;
    HWND control = components_[k];
    // components_ is indexed like the table, so each control is moved to its own place.
    SetWindowPos(control, nullptr, scaled(at.left, dpi), scaled(at.top, dpi), scaled(at.width, dpi),
                 scaled(at.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    // The list takes its font through set_dpi instead of WM_SETFONT.
    if (control == ListBox)
      list_->set_dpi(dpi, font);
    else
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(component.italic ? italic : font), TRUE);
    // Progress is a child of the status bar, so it is placed in the status bar's coordinates,
    // counted from the bar's scaled right end.
    if (control == StatusBar)
      SetWindowPos(Progress, nullptr, scaled(at.width - 166, dpi), scaled(3, dpi), scaled(160, dpi), scaled(13, dpi),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  seam_window_->set_fonts(font, italic);
  DeleteObject(font_);
  DeleteObject(italic_);
  font_ = font;
  italic_ = italic;

  // A frame from WM_DPICHANGED is taken as given. Otherwise the scaled client size is grown by the
  // frame for that dpi, and only the size changes while the position stays.
  if (frame) {
    SetWindowPos(window_, nullptr, frame->left, frame->top, frame->right - frame->left, frame->bottom - frame->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    RECT outer{0, 0, scaled(common::form_width, dpi), scaled(common::form_height, dpi)};
    ui::win32::adjust_frame(outer, form_style, form_ex_style, dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Erases and repaints the whole client area after the controls have moved.
  InvalidateRect(window_, nullptr, TRUE);
}

// Makes one control of the component's kind. The label, list and status bar cases also store their
// handles in Label_File, ListBox and StatusBar, so a second component of the same kind would
// replace the stored handle.
HWND TForm1::build_component(const common::form_component& component, int id) {
  const std::wstring caption = platform::widen(component.caption);
  HFONT font = component.italic ? italic_ : font_;
  HWND control = nullptr;
  switch (component.kind) {
    case common::component_kind::label:
      // Long texts end in an ellipsis. SS_NOPREFIX keeps an & in a file name from being read as a
      // mnemonic.
      control = Label_File = child(window_, WC_STATICW, caption, SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | SS_ENDELLIPSIS,
                                   WS_EX_STATICEDGE, component.place, id, font);
      break;
    case common::component_kind::button:
      control = child(window_, WC_BUTTONW, caption, WS_TABSTOP | BS_PUSHBUTTON, 0, component.place, id, font);
      break;
    case common::component_kind::list:
      // entry_list creates and owns the list's window. Its handle is what components_ and ListBox
      // keep.
      list_ = std::make_unique<ui::win32::entry_list>(window_, id, ui::win32::win32_rect(component.place), font, state_);
      list_->set_enabled(component.enabled);
      control = ListBox = list_->handle();
      break;
    case common::component_kind::status_bar:
      // One simple text along the bottom edge, no size grip; the progress bar
      // sits at its right end while a long command runs.
      control = StatusBar = child(window_, STATUSCLASSNAMEW, caption, CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER,
                                  0, component.place, id, font);
      SendMessageW(StatusBar, SB_SIMPLE, TRUE, 0);
      // Created without WS_VISIBLE or an id, as a child of the status bar, so it stays hidden
      // until it is shown.
      Progress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, component.place.width - 166, 3, 160,
                                 13, StatusBar, nullptr, GetModuleHandleW(nullptr), nullptr);
      break;
  }
  // A disabled component is disabled after it is created, whatever its kind.
  if (!component.enabled) EnableWindow(control, FALSE);
  return control;
}

// Walks the item table once, in order. A submenu's handle is stored at its own index, so an item
// naming a parent must come after that parent in the table.
void TForm1::build_popup_menu() {
  PopupMenu = CreatePopupMenu();
  std::vector<HMENU> submenus(common::popup_item_count, nullptr);
  for (int k = 0; k < menu_item_count; ++k) {
    const common::popup_item& item = common::popup_items[k];
    HMENU parent = PopupMenu;
    if (item.parent) parent = submenus[static_cast<std::size_t>(common::popup_item_named(item.parent) - common::popup_items)];
    const std::wstring caption = platform::widen(item.caption);
    switch (item.kind) {
      case common::item_kind::separator: AppendMenuW(parent, MF_SEPARATOR, 0, nullptr); break;
      case common::item_kind::submenu:
        submenus[static_cast<std::size_t>(k)] = CreatePopupMenu();
        AppendMenuW(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenus[static_cast<std::size_t>(k)]),
                    caption.c_str());
        break;
      case common::item_kind::command:
        // A command's id is first_menu_id plus its table index; on_command and show_popup_menu
        // both rely on this.
        AppendMenuW(parent, MF_STRING | (item.starts_enabled ? MF_ENABLED : MF_GRAYED),
                    static_cast<UINT_PTR>(first_menu_id + k), caption.c_str());
        break;
    }
  }
}

void TForm1::show() {
  ui::win32::centre(window_);
  ShowWindow(window_, SW_SHOW);
  UpdateWindow(window_);
  // Focuses the first component in focus order, so focus_order must not be empty.
  SetFocus(components_[static_cast<std::size_t>(common::focus_order().front() - common::form_components)]);
}

// The seams refer to members of this form, so they must not outlive it.
platform::seams TForm1::seams() { return platform::seams{fs_, *list_, *seam_window_}; }

std::optional<std::string> TForm1::show_file_dialog(const commands::file_dialog_request& request) {
  return dialogs_.open_file(request);
}

std::optional<std::string> TForm1::show_directory_dialog(const std::string& caption, const std::string& start_dir) {
  return dialogs_.choose_folder(caption, start_dir);
}

std::optional<std::size_t> TForm1::show_row_choice(const platform::row_choice& choice) {
  return dialogs_.choose_row(choice, font_);
}

// Does nothing without a splash. The modal_scope covers the whole modal show.
void TForm1::show_splash() {
  if (!splash_) return;
  ui::win32::dialogs::modal_scope scope(dialogs_);
  splash_->show_modal();
}

// Timer1 is stopped first, so its ticks cannot run Timer1Timer while the box is up.
void TForm1::show_fatal_box(std::string_view message) {
  KillTimer(window_, Timer1);
  const HWND splash = splash_ ? splash_->handle() : nullptr;
  // The box is owned by the splash while the splash is visible, and by the form otherwise.
  const HWND owner = splash && IsWindowVisible(splash) ? splash : window_;
  ui::win32::dialogs::modal_scope scope(dialogs_);
  ui::win32::caption_fitting_message_box(owner, platform::widen(message).c_str(),
                                         platform::widen(common::app_title).c_str(),
                                         MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}

bool TForm1::modal_box_open() const { return dialogs_.modal_open(); }

void TForm1::stop_timer() { KillTimer(window_, Timer1); }

void TForm1::focus_list() { SetFocus(ListBox); }

// SendMessageW is synchronous, so FormCloseQuery has run and the window is destroyed before this
// returns.
void TForm1::close_window() { SendMessageW(window_, WM_CLOSE, 0, 0); }

std::string TForm1::program_file() const { return platform::program_file(); }

// If the shell cannot open the document, document_not_opened handles it.
void TForm1::open_document(const std::string& native_path) {
  if (!platform::shell_open(window_, native_path)) document_not_opened(native_path);
}

std::optional<std::string> TForm1::ask_find_text(const std::string& text) {
  return dialogs_.ask_text(commands::find_box_caption, text);
}

// Watches the folder of each file, which is the path up to its last backslash or slash. For
// example, C:\a\b.txt gives C:\a. A name without a separator, or one whose only separator comes
// first, such as /x, gives an empty folder and is skipped.
void TForm1::watch_edits(const std::vector<std::string>& files, bool look_again_soon) {
  std::vector<std::wstring> folders;
  for (const std::string& file : files) {
    std::wstring folder = platform::widen(file);
    folder.resize(folder.find_last_of(L"\\/") == std::wstring::npos ? 0 : folder.find_last_of(L"\\/"));
    if (!folder.empty()) folders.push_back(folder);
  }
  edit_watcher_->watch(std::move(folders));
  // EditTimer fires once after 100 ms; handle_message kills it and runs EditedFilesChanged.
  if (look_again_soon) SetTimer(window_, EditTimer, 100, nullptr);
}

// Handlers are member pointers of commands::main_form, called on this form inside guarded.
void TForm1::run_handler(common::form_handler handler) {
  guarded([this, handler] { std::invoke(handler, static_cast<commands::main_form&>(*this)); });
}

// Nothing appears unless the list is enabled. PopupMenuPopup gives the menu's state, and
// item_enabled then enables or grays each command before the menu is tracked.
void TForm1::show_popup_menu(POINT at) {
  if (!IsWindowEnabled(ListBox)) return;
  guarded([this] {
    const commands::popup_menu_state state = PopupMenuPopup();
    for (int k = 0; k < menu_item_count; ++k) {
      const common::popup_item& item = common::popup_items[k];
      if (item.kind != common::item_kind::command) continue;
      EnableMenuItem(PopupMenu, static_cast<UINT>(first_menu_id + k),
                     MF_BYCOMMAND | (common::item_enabled(item, state) ? MF_ENABLED : MF_GRAYED));
    }
  });
  // With TPM_RETURNCMD the chosen id is returned, or 0 for none, instead of being posted as
  // WM_COMMAND, so the choice runs here through on_command.
  const auto chosen = static_cast<int>(TrackPopupMenuEx(PopupMenu,
                                                        TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN |
                                                            TPM_VERPOSANIMATION,
                                                        at.x, at.y, window_, nullptr));
  if (chosen != 0) on_command(chosen);
}

// Maps an id back to its table entry: 100 + k is component k and 200 + k is popup item k. For
// example, id 203 runs popup_items[3].click. Ids in neither range, and entries without a click
// handler, do nothing.
void TForm1::on_command(int id) {
  common::form_handler handler = nullptr;
  if (id >= first_component_id && id < first_component_id + component_count)
    handler = common::form_components[id - first_component_id].click;
  else if (id >= first_menu_id && id < first_menu_id + menu_item_count)
    handler = common::popup_items[id - first_menu_id].click;
  if (handler) run_handler(handler);
}

void TForm1::open_dropped(HDROP drop) {
  std::vector<std::string> paths;
  // An index of 0xFFFFFFFF asks for the number of dropped files.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT k = 0; k < count; ++k) {
    // The buffer is one longer than the name's length to hold the terminator, and it is then cut
    // to the length actually copied.
    std::wstring path(DragQueryFileW(drop, k, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, k, path.data(), static_cast<UINT>(path.size())));
    paths.push_back(platform::narrow(path));
  }
  // Where it was dropped: on a row, below the rows, or elsewhere on the window.
  POINT at{};
  DragQueryPoint(drop, &at);
  // DragFinish frees the drop handle, so the point must be read before it.
  DragFinish(drop);
  drop_files_at(paths, at);
}

void TForm1::drop_files_at(const std::vector<std::string>& paths, POINT at) {
  commands::drop_place place = commands::drop_place::elsewhere;
  std::optional<std::size_t> row;
  // The point is mapped from form to list coordinates. A point inside an enabled list is a list
  // drop, with a row only when the hit test lands on an item. Anything else is elsewhere, with no
  // row.
  MapWindowPoints(window_, ListBox, &at, 1);
  RECT list_area{};
  GetClientRect(ListBox, &list_area);
  if (IsWindowEnabled(ListBox) && PtInRect(&list_area, at)) {
    place = commands::drop_place::list;
    LVHITTESTINFO hit{};
    hit.pt = at;
    const int index = ListView_HitTest(ListBox, &hit);
    if (index >= 0 && (hit.flags & LVHT_ONITEM)) row = static_cast<std::size_t>(index);
  }
  // A file dropped elsewhere is opened as a confirmed choice in OpenDialog1 would be.
  guarded([&] { FilesDropped(paths, place, row); });
}

// Returns true when the message is consumed here. Only messages for the enabled form or its
// descendants are considered.
bool TForm1::pre_translate(MSG& message) {
  if (!IsWindowEnabled(window_) || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
  if (message.message == WM_CHAR && message.hwnd == ListBox) {
    // Letters typed in the list go to the form's type-ahead, not the list's own search.
    const auto typed = static_cast<wchar_t>(message.wParam);
    // Control characters, DEL and UTF-16 surrogate halves go on to the list untouched.
    if (typed < L' ' || typed == 0x7F || (typed >= 0xD800 && typed <= 0xDFFF)) return false;
    guarded([&] { ListBoxTyped(platform::narrow(std::wstring(1, typed))); });
    return true;
  }
  const bool key_down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool key_up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if (!key_down && !key_up) return false;
  // The high bit of GetKeyState means the key is down as of this message.
  const bool control = GetKeyState(VK_CONTROL) & 0x8000;
  const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
  HWND focus = GetFocus();
  if (key_down && message.wParam == VK_RETURN) {
    // Enter and keypad Enter press the focused button, as Space does; on
    // the list they report on the selected entry.
    if (focus == ListBox) {
      run_handler(common::list_activated);
      return true;
    }
    // Enter on a button sends it BM_CLICK, which comes back as WM_COMMAND with BN_CLICKED and goes
    // to on_command. With the focus anywhere else, Enter goes through.
    for (int k = 0; k < component_count; ++k) {
      if (common::form_components[k].kind != common::component_kind::button) continue;
      if (focus == components_[static_cast<std::size_t>(k)]) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return true;
      }
    }
    return false;
  }
  // Control plus a letter, without Shift, runs the matching control_keys handler. A letter's
  // virtual-key code is its uppercase character.
  if (key_down && control && !shift) {
    for (const common::key_binding& key : common::control_keys) {
      if (message.wParam == static_cast<WPARAM>(key.letter)) {
        run_handler(key.handler);
        return true;
      }
    }
  }
  if (key_down && !control && message.wParam >= VK_F1 && message.wParam <= VK_F24) {
    for (const common::function_key_binding& key : common::function_keys) {
      // F1 is number 1, so for example number 5 maps to VK_F5. Function keys count only without
      // Control.
      if (message.wParam == static_cast<WPARAM>(VK_F1 + key.number - 1)) {
        run_handler(key.handler);
        return true;
      }
    }
  }
  // The Applications key, or Shift+F10, opens the menu at the list's keyboard position.
  const bool menu_key = message.wParam == VK_APPS || (message.wParam == VK_F10 && shift);
  if (focus == ListBox && menu_key) {
    if (key_down) show_popup_menu(list_->keyboard_menu_position());
    return true;  // the key's release would ask for the menu once more
  }
  return false;
}

LRESULT TForm1::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Only button clicks are handled here; menu choices come back from TrackPopupMenuEx instead.
      if (HIWORD(wparam) == BN_CLICKED) on_command(LOWORD(wparam));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      if (header.hwndFrom == ListBox && header.code == LVN_BEGINDRAG) {
        // The selected rows, written for the drag first, leave as files.
        std::vector<std::string> files;
        // An empty file list counts as handled and starts no drag. dragging_out_ is true only
        // while drag_files runs, and the drop target reads it.
        guarded([&] { files = ListBoxStartDrag(); });
        dragging_out_ = true;
        const bool dragged = files.empty() || ui::win32::drag_files(window_, files);
        dragging_out_ = false;
        if (!dragged)
          seam_window_->show_message("The entries could not be handed to the drag.");
        return 0;
      }
      // NM_RETURN does nothing here, because Enter on the list is taken in pre_translate.
      if (header.hwndFrom == ListBox && (header.code == NM_DBLCLK || header.code == NM_RETURN)) {
        // A double-click on a row reports on the selected entry.
        if (header.code == NM_DBLCLK) run_handler(common::list_activated);
        return 0;
      }
      LRESULT result = 0;
      // Other notifications go to entry_list, which sets result when it handles one.
      if (list_ && list_->on_notify(header, result)) return result;
      break;
    }
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wparam) == ListBox) {
        // The coordinates are signed 16-bit halves, so points on a monitor left of or above the
        // primary one stay negative.
        POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        // An lparam of -1 means the keyboard asked for the menu, so the list's own menu position
        // is used.
        if (lparam == -1) at = list_->keyboard_menu_position();
        show_popup_menu(at);
        return 0;
      }
      break;
    case WM_TIMER:
      // Timer1 repeats, and each tick runs Timer1Timer. EditTimer is one-shot and is killed before
      // its handler runs.
      if (wparam == Timer1) run_handler(&commands::main_form::Timer1Timer);
      if (wparam == EditTimer) {
        KillTimer(window_, EditTimer);
        run_handler(&commands::main_form::EditedFilesChanged);
      }
      return 0;
    case edits_changed: run_handler(&commands::main_form::EditedFilesChanged); return 0;
    case files_dropped: {
      // Moving the paths out and clearing them means that a second files_dropped finds nothing and
      // does nothing.
      const std::vector<std::string> paths = std::move(pending_drop_);
      pending_drop_.clear();
      if (!paths.empty()) drop_files_at(paths, pending_drop_at_);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lparam) == Label_File) {
        // Opaque, on the colour of a button's highlight.
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNHIGHLIGHT));
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        // A brush from GetSysColorBrush belongs to the system and is not deleted.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNHIGHLIGHT));
      }
      break;
    // The focused child is remembered when the form is deactivated and refocused when it is
    // activated. Returning 0 after SetFocus keeps the default handling from setting the focus
    // again.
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
    // HIWORD of wparam is the new dpi, and lparam points to the outer rectangle that Windows
    // suggests.
    case WM_DPICHANGED:
      // Moved to a monitor of another resolution: the place that Windows suggests, everything scaled.
      lay_out(HIWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_DROPFILES: open_dropped(reinterpret_cast<HDROP>(wparam)); return 0;
    case WM_CLOSE:
      guarded([this] { FormCloseQuery(); });
      DestroyWindow(window_);  // the close goes ahead in every case; unsaved marks are dropped
      return 0;
    case WM_DESTROY:
      drop_target_.reset();  // revoked while the window still exists
      KillTimer(window_, Timer1);
      // Ends the thread's message loop once the form has gone.
      PostQuitMessage(0);
      return 0;
    default: break;
  }
  // Messages that are not handled, and the cases that break, go to the default handling.
  return default_handling(message, wparam, lparam);
}
