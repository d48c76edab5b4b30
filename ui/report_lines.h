#pragma once
// The entry report's lines as both windows lay them out: "label\t\tvalue"
// has a label and a value, shown in two columns so that a long value wraps
// within its own; a line without a tab is one text across both columns.
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct report_line {
  std::string label;
  std::string value;
  bool split = false;
};

inline std::vector<report_line> report_lines(std::string_view text) {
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
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

}  // namespace ui
