#pragma once
// The main window of the native Windows program: the archive's name, the
// entry list with its context menu, the buttons and the status line, built
// from ui/common's tables. The handlers are commands::main_form's; this
// class builds the controls, draws what Windows does not, and forwards events.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string_view>
#include <vector>

#include "commands/main_form.h"
#include "ui/common/form_layout.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/edit_watcher.h"
#include "ui/win32/file_drop_target.h"
#include "ui/win32/entry_list.h"
#include "ui/win32/main_window.h"
#include "ui/win32/window_kit.h"

class TForm_Splash;

namespace platform {
class files;
}

class TForm1 : public commands::main_form, private ui::win32::window {
 public:
  static constexpr UINT_PTR Timer1 = 1;
  // Looks again at the files being edited while a change rests.
  static constexpr UINT_PTR EditTimer = 2;
  // Posted by the edit watcher at a change.
  static constexpr UINT edits_changed = WM_APP + 1;
  // Posted when an OLE drag has dropped files, so that they are handled once the drag has ended.
  static constexpr UINT files_dropped = WM_APP + 2;

  explicit TForm1(platform::files& fs);
  ~TForm1() override;

  // The splash window that Timer1 and "About" show.
  void set_splash(TForm_Splash* splash) { splash_ = splash; }
  // Shows the window centred on the screen.
  void show();
  // Keys the window handles itself before the dialog manager sees them:
  // Enter on a button or the list, the table's Ctrl keys, the menu key and
  // Shift+F10. True when the message was used.
  bool pre_translate(MSG& message);

  // A fatal message, just before the program ends: a plain box above every
  // window of the program, the splash included; Timer1 brings no splash over it.
  void show_fatal_box(std::string_view message);

  using window::handle;
  // A component of the form's table by name; nullptr when there is none.
  HWND component(std::string_view name) const;

  // The components that this window draws or fills itself.
  HWND Label_File = nullptr;
  HWND ListBox = nullptr;
  HWND StatusBar = nullptr;
  HWND Progress = nullptr;
  HMENU PopupMenu = nullptr;

  ui::win32::entry_list& list() { return *list_; }

 protected:
  platform::seams seams() override;
  std::optional<std::string> show_file_dialog(const commands::file_dialog_request& request) override;
  std::optional<std::string> show_directory_dialog(const std::string& caption, const std::string& start_dir) override;
  std::optional<std::size_t> show_row_choice(const platform::row_choice& choice) override;
  void show_splash() override;
  bool modal_box_open() const override;
  void stop_timer() override;
  void focus_list() override;
  void close_window() override;
  std::string program_file() const override;
  void open_document(const std::string& native_path) override;
  std::optional<std::string> ask_find_text(const std::string& text) override;
  void watch_edits(const std::vector<std::string>& files, bool look_again_soon) override;

 private:
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) override;
  HWND build_component(const ui::common::form_component& component, int id);
  // Places, sizes and fonts of the window and its components at `dpi`
  // dots per inch; the window's outer size too unless `frame` gives it.
  void lay_out(UINT dpi, const RECT* frame = nullptr);
  void build_popup_menu();
  // Runs a handler of the shared form inside its guard.
  void run_handler(ui::common::form_handler handler);
  void on_command(int id);
  void show_popup_menu(POINT at);
  void open_dropped(HDROP drop);
  // Files dropped at `at` (the window's client coordinates): on a row, below the rows, or elsewhere.
  void drop_files_at(const std::vector<std::string>& paths, POINT at);

  platform::files& fs_;
  HWND last_focus_ = nullptr;  // the component that had the focus when the window was left
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT italic_ = nullptr;
  HICON icon_ = nullptr;
  HICON small_icon_ = nullptr;
  TForm_Splash* splash_ = nullptr;
  std::vector<HWND> components_;  // as the form's table
  ui::win32::dialogs dialogs_;
  std::unique_ptr<ui::win32::entry_list> list_;
  std::unique_ptr<ui::win32::main_window> seam_window_;
  std::unique_ptr<ui::win32::edit_watcher> edit_watcher_;
  std::unique_ptr<ui::win32::file_drop_target> drop_target_;
  bool dragging_out_ = false;  // the list's own rows are no drop on it
  std::vector<std::string> pending_drop_;
  POINT pending_drop_at_{};
};

extern TForm1* Form1;
