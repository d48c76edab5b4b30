#pragma once
// Rules that both windows follow: the program's title, how wide a box is for
// its caption, the progress bar's scale, and how often a long command may paint.
#include <chrono>
#include <cstdint>
#include <optional>

namespace ui::common {

// The caption of the main window, of the plain message boxes and of the
// exception display.
inline constexpr const char* app_title = "Qel Stowix";

// A box's title bar holds its caption beside the window's icon and its
// buttons, which take about this many pixels (at 96 dpi) with their margins.
inline constexpr int title_bar_room = 128;
// The least width of a box whose caption is `caption_width` pixels wide, so
// that the caption stands whole in its title bar ("Qel Stowix", not "Q… ix").
constexpr int box_width_for_caption(int caption_width) { return caption_width + title_bar_room; }

// A progress bar counts in int: a thousand steps, whatever the units.
inline constexpr int progress_steps = 1000;
// `done` of `total` in thousandths, within 0 and 1000; 0 for no total.
int per_mille(std::int64_t done, std::int64_t total);

// A long command sets the status line and the progress many times without
// going back to the event loop: each is painted at once, but at most about
// 30 times a second. What is not painted then is painted by the event loop.
class paint_throttle {
 public:
  using clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds interval{33};

  // Whether to paint now; true the first time, then once an interval has passed.
  bool due(clock::time_point now = clock::now());

 private:
  std::optional<clock::time_point> last_paint_;
};

}  // namespace ui::common
