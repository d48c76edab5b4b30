#include "archive/entry_name_safety.h"

#include <cstdio>
#include <string>
#include <utility>

#include "archive/name_decoding.h"

namespace archive {

namespace {

// The code of the control character at text[i] and its length in bytes, or
// a length of 0 when there is none. Names are UTF-8: C1 controls are
// U+0080..U+009F, encoded as C2 80..C2 9F.
std::pair<unsigned, std::size_t> control_at(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x20 || byte == 0x7F) return {byte, 1};
  if (byte == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9F) return {next, 2};
  }
  return {0, 0};
}

bool has_control(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (control_at(text, i).second != 0) return true;
  return false;
}

bool only_dots(std::string_view component) {
  return !component.empty() && component.find_first_not_of('.') == std::string_view::npos;
}

#ifdef _WIN32
// Whether Windows takes the component for a device: CON, PRN, AUX, NUL,
// COM0-9 and LPT0-9 in any case, also with an extension ("nul.txt").
bool is_device_name(std::string_view component) {
  std::string base(component.substr(0, component.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" || base == "CONOUT$")
    return true;
  return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) && base[3] >= '0' &&
         base[3] <= '9';
}
#endif

name_fault component_fault(std::string_view component) {
  if (only_dots(component)) return name_fault::dot_component;
  if (component.find(':') != std::string_view::npos) return name_fault::drive_or_stream;
#ifdef _WIN32
  if (!component.empty() && (component.back() == '.' || component.back() == ' ')) return name_fault::not_a_windows_name;
  if (is_device_name(component)) return name_fault::not_a_windows_name;
#endif
  return name_fault::none;
}

}  // namespace

name_fault name_fault_of(std::string_view path, std::string_view name) {
  if (has_control(path) || has_control(name)) return name_fault::control_character;
  if (has_unpaired_surrogate(path) || has_unpaired_surrogate(name)) return name_fault::unpaired_surrogate;
  if (name.empty()) return name_fault::empty_name;
  if (!path.empty() && path.front() == '\\') return name_fault::rooted;
  // A backslash in `path` is a separator already: the catalogue keeps each
  // stored component followed by one. In `name` it would become one.
  if (name.find('\\') != std::string_view::npos) return name_fault::backslash_in_name;

  for (std::size_t start = 0; start < path.size();) {
    const std::size_t end = path.find('\\', start);
    if (const auto fault = component_fault(path.substr(start, end - start)); fault != name_fault::none) return fault;
    start = end + 1;
  }
  return component_fault(name);
}

std::string printable_name_of(std::string_view full) {
  std::string shown;
  shown.reserve(full.size());
  for (std::size_t i = 0; i < full.size();) {
    const auto [code, length] = control_at(full, i);
    if (length == 0) {
      shown += full[i++];
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\x%02X", code);
    shown += escape;
    i += length;
  }
  return shown_text(shown);
}

}  // namespace archive
