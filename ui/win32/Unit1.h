#pragma once
// The main window of the native Windows program: the archive's name, the
// entry list with its context menu, the buttons and the status line. The
// handlers are the shared ones of commands::main_form; this class builds
// the controls, draws what Windows does not, and forwards events.
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "commands/main_form.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/entry_list.h"
#include "ui/win32/main_window.h"

class TForm_Splash;

namespace platform {
class files;
}

class TForm1 : public commands::main_form {
 public:
  static constexpr int client_width = 696;
  static constexpr int client_height = 488;

  // Control and menu ids.
  enum id : int {
    Label_File_id = 100,
    Button_Open_id,
    ListBox_id,
    Button_save_id,
    Button_Readme_id,
    Button_About_id,
    Button_Exit_id,
    StatusBar_id,
    Progress_id,
    info_on_selected = 200,
    selected_to_original,
    selected_to_specified,
    all_to_original,
    all_to_specified,
    selected_by_file,
    selected_by_original,
    selected_by_specified,
    all_by_original,
    remove_marker,
  };
  static constexpr UINT_PTR Timer1 = 1;  // interval 100 ms, from the window's creation

  explicit TForm1(platform::files& fs);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The splash window that Timer1 and "About" show.
  void set_splash(TForm_Splash* splash) { splash_ = splash; }
  // Shows the window centred on the screen.
  void show();
  // Keys the window handles itself before the dialog manager sees them:
  // Enter on a button or the list, Ctrl+O, the menu key and Shift+F10.
  // True when the message was used.
  bool pre_translate(MSG& message);

  HWND handle() const { return window_; }
  HWND Label_File = nullptr;
  HWND Button_Open = nullptr;
  HWND ListBox = nullptr;
  HWND Button_save = nullptr;
  HWND Button_Readme = nullptr;
  HWND Button_About = nullptr;
  HWND Button_Exit = nullptr;
  HWND StatusBar = nullptr;
  HWND Progress = nullptr;
  HMENU PopupMenu = nullptr;
  HMENU extract_selected = nullptr;
  HMENU extract_all = nullptr;
  HMENU replace = nullptr;
  HMENU selected = nullptr;

  win32_ui::entry_list& list() { return *list_; }

 protected:
  platform::seams seams() override;
  std::optional<std::string> choose_archive(const commands::file_dialog_component& dialog) override;
  void show_splash() override;
  bool modal_box_open() const override;
  void stop_timer() override;
  void focus_list() override;
  void close_window() override;
  std::string program_file() const override;
  void open_document(const std::string& native_path) override;

 private:
  static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void build_components();
  void build_popup_menu();
  void on_command(int id);
  void show_popup_menu(POINT at);
  void open_dropped(HDROP drop);

  platform::files& fs_;
  HWND window_ = nullptr;
  HWND last_focus_ = nullptr;  // the component that had the focus when the window was left
  HFONT font_ = nullptr;
  HFONT italic_ = nullptr;
  HICON icon_ = nullptr;
  HICON small_icon_ = nullptr;
  TForm_Splash* splash_ = nullptr;
  win32_ui::dialogs dialogs_;
  std::unique_ptr<win32_ui::entry_list> list_;
  std::unique_ptr<win32_ui::main_window> seam_window_;
};

extern TForm1* Form1;
