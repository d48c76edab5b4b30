/*
 * Turns a filter text such as "Mod set|*.set|all|*.*" into entries. The text splits on bars into
 * alternating names and pattern lists, and each list splits on semicolons.
 */
#include "commands/form_dialogs.h"

namespace commands {

namespace {
// Keeps empty parts: "a||b" gives "a", "", "b", and a text without the separator comes back as its
// only part.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type from = 0;
  for (;;) {
    const auto at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}
}  // namespace

std::vector<filter_entry> filter_entries(const std::string& filter) {
  std::vector<filter_entry> entries;
  if (filter.empty()) return entries;
  const std::vector<std::string> parts = split(filter, '|');
  // Steps by pairs, so a trailing name with no pattern list after it is dropped: "A|*.a|B" gives
  // only A.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    filter_entry entry{parts[i], {}};
    for (std::string& pattern : split(parts[i + 1], ';'))
      if (!pattern.empty()) entry.patterns.push_back(std::move(pattern));
    if (!entry.patterns.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace commands
