#pragma once
// The core's main window over TForm1's widgets: status line, file label,
// save button and progress bar; every box and question through `dialogs`.
// Captions, scales and paint rules are ui/common's (form_window).
#include "ui/common/form_window.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace ui::qt {

class dialogs;
class status_line;

struct main_window_parts {
  QWidget& form;
  status_line& status;
  QLabel& file_label;
  QPushButton& save_button;
  QProgressBar& progress;
};

class main_window : public common::form_window {
 public:
  main_window(commands::main_form& handlers, main_window_parts parts, dialogs& boxes)
      : form_window(handlers), parts_(parts), dialogs_(boxes) {}

  void set_file_label(const std::string& text, bool italic) override;
  void set_save_enabled(bool enabled) override;
  bool save_enabled() const override;
  platform::answer ask(const platform::question& q) override;

 private:
  void show_box(common::box_kind kind, const std::string& caption, const std::string& text) override;
  void show_status(const std::string& text, bool paint_now) override;
  void show_progress_bar(int per_mille) override;
  void hide_progress_bar() override;
  void paint_progress_bar() override;

  main_window_parts parts_;
  dialogs& dialogs_;
};

}  // namespace ui::qt
