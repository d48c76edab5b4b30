#pragma once
// The core's main window over the native window's controls: the status
// line, the file label, the save button, the progress bar, and every box
// and dialog through `dialogs`.
#include <windows.h>

#include <string>

#include "commands/form_dialogs.h"
#include "platform/window_seams.h"
#include "ui/win32/dialogs.h"

namespace platform {
class files;
}

namespace win32_ui {

struct main_window_parts {
  HWND status_bar;
  HWND file_label;
  HWND save_button;
  HWND progress;
  HFONT upright;
  HFONT italic;
  commands::file_dialog_component& replacement_dialog;
  commands::directory_dialog_component& directory_dialog;
};

class main_window : public platform::main_window {
 public:
  main_window(main_window_parts parts, dialogs& boxes, const platform::files& fs)
      : parts_(parts), dialogs_(boxes), fs_(fs) {}

  void set_status(const std::string& text) override;
  std::string status() const override { return status_; }
  void set_file_label(const std::string& text, bool italic) override;
  void set_save_enabled(bool enabled) override;
  bool save_enabled() const override;
  void show_message(const std::string& text) override;
  void show_report(const std::string& text, const std::string& caption) override;
  void show_error(const std::string& text) override;
  platform::answer ask(const platform::question& q) override;
  std::optional<std::string> choose_directory() override;
  std::optional<std::string> choose_replacement_file() override;
  void show_progress(std::int64_t done, std::int64_t total) override;

 private:
  // A long command sets texts many times without returning to the message
  // loop: paint at once, but at most about 30 times a second.
  static bool paint_due(ULONGLONG& last_paint);

  main_window_parts parts_;
  dialogs& dialogs_;
  const platform::files& fs_;
  std::string status_;
  ULONGLONG status_painted_ = 0;
  ULONGLONG progress_painted_ = 0;
};

}  // namespace win32_ui
