/*
 * Keeps the last status text and paints status and progress at once only when their throttles say
 * a paint is due. A non-positive total hides the bar.
 */
#include "ui/common/form_window.h"

namespace ui::common {

void form_window::set_status(const std::string& text) {
  status_ = text;
  show_status(text, status_paints_.due());
}

void form_window::show_progress(std::int64_t done, std::int64_t total) {
  if (total <= 0) {
    hide_progress_bar();
    return;
  }
  show_progress_bar(per_mille(done, total));
  if (progress_paints_.due()) paint_progress_bar();
}

}  // namespace ui::common
