#pragma once
// The core's main window seam as both windows give it: the status text and
// the progress painted by the rules of window_rules.h, the three kinds of
// box with their captions, and the dialogs of commands::main_form. A
// toolkit's window derives from this and gives what only it can do.
#include <cstdint>
#include <optional>
#include <string>

#include "commands/main_form.h"
#include "platform/window_seams.h"
#include "ui/common/window_rules.h"

namespace ui::common {

// The plain message box (caption "Qel Stowix", OK), the entry report's box
// (its own caption, OK, no icon), the exception display (caption "Qel
// Stowix", error icon, OK).
enum class box_kind { message, report, error };

class form_window : public platform::main_window {
 public:
  explicit form_window(commands::main_form& form) : form_(form) {}

  void set_status(const std::string& text) final;
  std::string status() const final { return status_; }
  void show_message(const std::string& text) final { show_box(box_kind::message, app_title, text); }
  void show_report(const std::string& text, const std::string& caption) final {
    show_box(box_kind::report, caption, text);
  }
  void show_error(const std::string& text) final { show_box(box_kind::error, app_title, text); }
  std::optional<std::string> choose_directory() final { return form_.choose_directory(); }
  std::optional<std::string> choose_replacement_file() final { return form_.choose_replacement_file(); }
  std::optional<std::string> choose_mod_set(bool to_save) final { return form_.choose_mod_set(to_save); }
  std::optional<std::size_t> choose_row(const platform::row_choice& choice) final { return form_.choose_row(choice); }
  void show_progress(std::int64_t done, std::int64_t total) final;

 protected:
  // A modal box with one OK button.
  virtual void show_box(box_kind kind, const std::string& caption, const std::string& text) = 0;
  // Puts the text in the status line: painted at once when `paint_now`, else
  // by the event loop, soon after the command returns to it at the latest.
  virtual void show_status(const std::string& text, bool paint_now) = 0;
  // The bar at `per_mille` of its length, shown if it was hidden.
  virtual void show_progress_bar(int per_mille) = 0;
  virtual void hide_progress_bar() = 0;
  // Paints the bar now: the command does not return to the event loop meanwhile.
  virtual void paint_progress_bar() = 0;

 private:
  commands::main_form& form_;
  std::string status_;
  paint_throttle status_paints_;
  paint_throttle progress_paints_;
};

}  // namespace ui::common
