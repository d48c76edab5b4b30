#pragma once
// The entry report's lines as both windows lay them out: "label\t\tvalue"
// has a label and a value, shown in two columns so that a long value wraps
// within its own; a line without a tab is one text across both columns.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ui::common {

struct report_line {
  std::string label;
  std::string value;
  bool split = false;
};

std::vector<report_line> report_lines(std::string_view text);

struct report_columns {
  int label = 0;    // the label column, up to the next tab stop after the widest label
  int natural = 0;  // the whole text on unwrapped lines
};

// The columns for lines whose texts are `width_of(text)` pixels wide (the
// toolkit measures), with tab stops every eight average characters.
template <typename Measure>
report_columns columns_of(const std::vector<report_line>& lines, Measure width_of, int average_char_width) {
  const int tab = 8 * std::max(1, average_char_width);
  int widest_label = 0;
  for (const report_line& line : lines)
    if (line.split) widest_label = std::max(widest_label, width_of(line.label));
  report_columns columns;
  columns.label = (widest_label / tab + 1) * tab;
  for (const report_line& line : lines) {
    const int width = line.split ? columns.label + width_of(line.value) : width_of(line.label);
    columns.natural = std::max(columns.natural, width);
  }
  return columns;
}

// The width of the report's text: its natural width and `padding`, at least
// 280 pixels, at most `room` (the screen's) unless that is narrower still.
inline int report_text_width(int natural, int padding, int room) {
  constexpr int narrowest = 280;
  return std::clamp(natural + padding, narrowest, std::max(narrowest, room));
}

}  // namespace ui::common
