/*
 * Splits a report at each newline, then splits each line at its first tab into label and value,
 * skipping any further tabs that follow it.
 */
#include "ui/common/report_lines.h"

namespace ui::common {

std::vector<report_line> report_lines(std::string_view text) {
  std::vector<report_line> lines;
  for (;;) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) {
      lines.push_back({std::string(line), {}, false});
    } else {
      auto value = tab;
      while (value < line.size() && line[value] == '\t') ++value;
      lines.push_back({std::string(line.substr(0, tab)), std::string(line.substr(value)), true});
    }
    // A text ending in a newline gives a last, empty line, and an empty text gives one empty,
    // unsplit line.
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

}  // namespace ui::common
