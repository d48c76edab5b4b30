/*
 * Counts the lines of a text and sizes the details box from that count. The box shows at least
 * three lines and at most details_lines_shown lines, limited by the room available, though never
 * below three lines.
 */
#include "ui/common/question_layout.h"

#include <algorithm>

namespace ui::common {

std::size_t line_count(std::string_view text) {
  if (text.empty()) return 0;
  const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // A trailing newline ends a line without starting one, so "a\nb\n" and "a\nb" both count 2.
  return text.back() == '\n' ? ends : ends + 1;
}

int details_height(std::size_t lines, int line_height, int frame, int room) {
  const int shown = static_cast<int>(std::clamp<std::size_t>(lines, 3, details_lines_shown));
  const int fewest = 3 * line_height + frame;
  // With 1 line, line height 15 and frame 4, the height is 49; when room is smaller, this
  // three-line floor still wins.
  return std::max(fewest, std::min(shown * line_height + frame, room));
}

}  // namespace ui::common
