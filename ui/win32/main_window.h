#pragma once
// The core's main window over the native window's controls: the status
// line, the file label, the save button and the progress bar; every box and
// question through `dialogs`. Captions, scales and paint rules are
// ui/common's (form_window).
#include <windows.h>

#include "ui/common/form_window.h"
#include "ui/win32/dialogs.h"

namespace ui::win32 {

struct main_window_parts {
  HWND status_bar;
  HWND file_label;
  HWND save_button;
  HWND progress;
  HFONT upright;
  HFONT italic;
};

class main_window : public common::form_window {
 public:
  main_window(commands::main_form& handlers, main_window_parts parts, dialogs& boxes)
      : form_window(handlers), parts_(parts), dialogs_(boxes) {}

  void set_file_label(const std::string& text, bool italic) override;
  void set_save_enabled(bool enabled) override;
  bool save_enabled() const override;
  platform::answer ask(const platform::question& q) override;
  // The window's fonts at a new resolution; the label keeps its slant.
  void set_fonts(HFONT upright, HFONT italic);

 private:
  void show_box(common::box_kind kind, const std::string& caption, const std::string& text) override;
  void show_status(const std::string& text, bool paint_now) override;
  void show_progress_bar(int per_mille) override;
  void hide_progress_bar() override;
  void paint_progress_bar() override;

  main_window_parts parts_;
  dialogs& dialogs_;
  bool italic_label_ = false;
};

}  // namespace ui::win32
