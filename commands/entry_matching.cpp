#include "commands/entry_matching.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace commands {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_char(char a, char b, letter_case mode) {
  return a == b || (mode == letter_case::ignored && ascii_lower(a) == ascii_lower(b));
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

// The bytes of the UTF-8 character that begins at text[t], so that "?" and
// "*" take whole characters.
std::size_t char_length(std::string_view text, std::size_t t) {
  std::size_t length = 1;
  while (t + length < text.size() && (static_cast<unsigned char>(text[t + length]) & 0xC0) == 0x80) ++length;
  return length;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view text, letter_case mode) {
  // Greedy match with one backtrack point: linear in practice, never exponential.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '?') {
      ++p, t += char_length(text, t);
    } else if (p < pattern.size() && pattern[p] != '*' && same_char(pattern[p], text[t], mode)) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      resume += char_length(text, resume);
      t = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::size_t> match_entries(const archive::catalogue& cat, std::string_view selector) {
  std::vector<std::size_t> rows;
  if (selector.size() > 1 && selector.front() == '#') {
    std::size_t number = 0;
    const auto digits = selector.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size() && number >= 1 && number <= cat.entries.size())
      rows.push_back(number - 1);
    return rows;
  }
  // Full names hold "/" between directories; "\" is taken for one.
  std::string wanted(selector);
  std::replace(wanted.begin(), wanted.end(), '\\', '/');

  const bool is_pattern = wanted.find_first_of("*?") != std::string::npos;
  std::vector<std::size_t> exact;
  for (std::size_t row = 0; row < cat.entries.size(); ++row) {
    const archive::entry_type& entry = cat.entries[row];
    // A full name is as long as path and name: most entries are passed over
    // without making theirs.
    if (!is_pattern && std::size_t{entry.path_size} + entry.name_size != wanted.size()) continue;
    const std::string full = cat.full_name_of(entry);
    if (is_pattern) {
      if (wildcard_match(wanted, full, letter_case::ignored)) rows.push_back(row);
    } else if (equal_ignoring_case(full, wanted)) {
      rows.push_back(row);
      if (full == wanted) exact.push_back(row);
    }
  }
  return exact.empty() ? rows : exact;
}

}  // namespace commands
