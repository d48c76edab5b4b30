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

// The code point of the UTF-8 character at text[t] (a stray byte stands for itself).
char32_t code_at(std::string_view text, std::size_t t, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[t]);
  if (length == 1) return lead;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[t + k]) & 0x3F);
  return code;
}

char32_t ascii_lower32(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }
char32_t ascii_upper32(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// Where the set "[...]" that begins at pattern[p] ends (just after its "]"),
// or npos when it has no end and its "[" stands for itself. A "]" right after
// "[", "[!" or "[^" belongs to the set.
std::size_t set_end(std::string_view pattern, std::size_t p) {
  std::size_t at = p + 1;
  if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) ++at;
  if (at < pattern.size() && pattern[at] == ']') ++at;
  const std::size_t close = pattern.find(']', at);
  return close == std::string_view::npos ? close : close + 1;
}

// Whether `c` is in the set pattern[p, end): single characters and ranges
// "a-z", all negated by a leading "!" or "^".
bool in_set(std::string_view pattern, std::size_t p, std::size_t end, char32_t c, letter_case mode) {
  std::size_t at = p + 1;
  const bool negated = pattern[at] == '!' || pattern[at] == '^';
  if (negated) ++at;
  const std::size_t last = end - 1;  // the closing "]"
  const auto holds = [&](char32_t low, char32_t high) {
    if (c >= low && c <= high) return true;
    if (mode == letter_case::exact) return false;
    const char32_t lower = ascii_lower32(c), upper = ascii_upper32(c);
    return (lower >= low && lower <= high) || (upper >= low && upper <= high);
  };
  bool found = false;
  while (at < last) {
    const std::size_t length = char_length(pattern.substr(0, last), at);
    const char32_t low = code_at(pattern, at, length);
    at += length;
    char32_t high = low;
    if (at + 1 < last && pattern[at] == '-') {
      const std::size_t high_length = char_length(pattern.substr(0, last), at + 1);
      high = code_at(pattern, at + 1, high_length);
      at += 1 + high_length;
    }
    found = found || holds(low, high);
  }
  return found != negated;
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view text, letter_case mode) {
  // Greedy match with one backtrack point: linear in practice, never exponential.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  // Back to just after the last "*", which now takes one character more.
  const auto backtrack = [&] {
    if (star == std::string_view::npos) return false;
    p = star + 1;
    resume += char_length(text, resume);
    t = resume;
    return true;
  };
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '?') {
      ++p, t += char_length(text, t);
    } else if (const std::size_t end = p < pattern.size() && pattern[p] == '[' ? set_end(pattern, p) : std::string_view::npos;
               end != std::string_view::npos) {
      const std::size_t length = char_length(text, t);
      if (in_set(pattern, p, end, code_at(text, t, length), mode)) {
        p = end, t += length;
      } else if (!backtrack()) {
        return false;
      }
    } else if (p < pattern.size() && pattern[p] != '*' && same_char(pattern[p], text[t], mode)) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (!backtrack()) {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

namespace {

// The rows whose full name is `wanted` (as a pattern, or as it stands),
// those of the exact case preferred.
std::vector<std::size_t> rows_matching(const archive::catalogue& cat, const std::string& wanted, bool is_pattern) {
  std::vector<std::size_t> rows;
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

}  // namespace

std::vector<std::size_t> match_entries(const archive::catalogue& cat, std::string_view selector) {
  if (selector.size() > 1 && selector.front() == '#') {
    std::vector<std::size_t> rows;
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

  // A name that holds "[" (readme[1].txt) is first taken as it stands.
  if (wanted.find('[') != std::string::npos) {
    auto literal = rows_matching(cat, wanted, false);
    if (!literal.empty()) return literal;
  }
  return rows_matching(cat, wanted, wanted.find_first_of("*?[") != std::string::npos);
}

}  // namespace commands
