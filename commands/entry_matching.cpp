#include "commands/entry_matching.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace commands {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

// The set pattern[p, end) as ranges of code points: single characters and
// ranges "a-z", all negated by a leading "!" or "^".
std::pair<std::vector<std::pair<char32_t, char32_t>>, bool> read_set(std::string_view pattern, std::size_t p,
                                                                     std::size_t end) {
  std::size_t at = p + 1;
  const bool negated = pattern[at] == '!' || pattern[at] == '^';
  if (negated) ++at;
  const std::size_t last = end - 1;  // the closing "]"
  const std::string_view inside = pattern.substr(0, last);
  std::vector<std::pair<char32_t, char32_t>> ranges;
  while (at < last) {
    const std::size_t length = char_length(inside, at);
    const char32_t low = code_at(pattern, at, length);
    at += length;
    char32_t high = low;
    if (at + 1 < last && pattern[at] == '-') {
      const std::size_t high_length = char_length(inside, at + 1);
      high = code_at(pattern, at + 1, high_length);
      at += 1 + high_length;
    }
    ranges.emplace_back(low, high);
  }
  return {std::move(ranges), negated};
}

}  // namespace

wildcard_pattern::wildcard_pattern(std::string_view pattern, letter_case mode) : mode_(mode) {
  for (std::size_t p = 0; p < pattern.size();) {
    const char c = pattern[p];
    if (c == '?') {
      tokens_.push_back({kind::any_char, 0, 0});
      ++p;
    } else if (c == '*') {
      tokens_.push_back({kind::any_run, 0, 0});
      ++p;
    } else if (const std::size_t end = c == '[' ? set_end(pattern, p) : std::string_view::npos;
               end != std::string_view::npos) {
      auto [ranges, negated] = read_set(pattern, p, end);
      tokens_.push_back({kind::set, 0, static_cast<std::uint32_t>(sets_.size())});
      char_set& set = sets_.emplace_back(char_set{std::move(ranges), negated, {}});
      std::bitset<128> answers;  // worked out by the ranges while set.ascii is still empty
      for (char32_t ascii = 0; ascii < 128; ++ascii) answers[ascii] = in_set(set, ascii);
      set.ascii = answers;
      p = end;
    } else {
      tokens_.push_back({kind::literal, mode == letter_case::ignored ? ascii_lower(c) : c, 0});
      ++p;
    }
  }
  const auto one_ascii_character = [](const token& t) {
    return t.what == kind::any_char || t.what == kind::set ||
           (t.what == kind::literal && static_cast<unsigned char>(t.byte) < 0x80);
  };
  const auto last_star = std::find_if(tokens_.rbegin(), tokens_.rend(), [](const token& t) { return t.what == kind::any_run; });
  if (last_star != tokens_.rend() && std::all_of(tokens_.rbegin(), last_star, one_ascii_character))
    ascii_tail_ = static_cast<std::size_t>(last_star - tokens_.rbegin());
}

bool wildcard_pattern::in_set(const char_set& set, char32_t c) const {
  if (c < 128 && set.ascii.any()) return set.ascii[c];  // none in the table: the ranges answer
  const char32_t lower = ascii_lower32(c), upper = ascii_upper32(c);
  bool found = false;
  for (const auto& [low, high] : set.ranges) {
    found = (c >= low && c <= high) ||
            (mode_ == letter_case::ignored && ((lower >= low && lower <= high) || (upper >= low && upper <= high)));
    if (found) break;
  }
  return found != set.negated;
}

bool wildcard_pattern::matches(std::string_view text) const {
  const std::size_t tail = ascii_tail_;
  if (tail == 0 || text.size() < tail ||
      !std::all_of(text.end() - static_cast<std::ptrdiff_t>(tail), text.end(),
                   [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return matches_front(text, tokens_.size());
  // Each ASCII byte is a character of its own, and the character before it
  // ends where it begins: the tail's tokens can only take the last bytes.
  const std::size_t front = text.size() - tail;
  for (std::size_t k = 0; k < tail; ++k) {
    const token& here = tokens_[tokens_.size() - tail + k];
    const char c = text[front + k];
    const bool fits = here.what == kind::any_char ||
                      (here.what == kind::literal && (here.byte == c || (mode_ == letter_case::ignored && here.byte == ascii_lower(c)))) ||
                      (here.what == kind::set && in_set(sets_[here.set], static_cast<unsigned char>(c)));
    if (!fits) return false;
  }
  return matches_front(text.substr(0, front), tokens_.size() - tail);
}

bool wildcard_pattern::matches_front(std::string_view text, std::size_t count) const {
  // Greedy match with one backtrack point: linear in practice, never exponential.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < count) {
      const token& here = tokens_[p];
      if (here.what == kind::any_run) {
        star = p++;
        resume = t;
        continue;
      }
      if (here.what == kind::literal) {
        if (here.byte == text[t] || (mode_ == letter_case::ignored && here.byte == ascii_lower(text[t]))) {
          ++p, ++t;
          continue;
        }
      } else {
        const std::size_t length = char_length(text, t);
        if (here.what == kind::any_char || in_set(sets_[here.set], code_at(text, t, length))) {
          ++p, t += length;
          continue;
        }
      }
    }
    // Back to just after the last "*", which now takes one character more.
    if (star == std::string_view::npos) return false;
    p = star + 1;
    resume += char_length(text, resume);
    t = resume;
  }
  while (p < count && tokens_[p].what == kind::any_run) ++p;
  return p == count;
}

bool wildcard_match(std::string_view pattern, std::string_view text, letter_case mode) {
  return wildcard_pattern(pattern, mode).matches(text);
}

namespace {

// The rows whose full name is `wanted` (as a pattern, or as it stands),
// those of the exact case preferred.
std::vector<std::size_t> rows_matching(const archive::catalogue& cat, const std::string& wanted, bool is_pattern) {
  std::vector<std::size_t> rows;
  std::vector<std::size_t> exact;
  const wildcard_pattern pattern(is_pattern ? std::string_view(wanted) : std::string_view(), letter_case::ignored);
  for (std::size_t row = 0; row < cat.entries.size(); ++row) {
    const archive::entry_type& entry = cat.entries[row];
    // A full name is as long as path and name: most entries are passed over
    // without making theirs.
    if (!is_pattern && std::size_t{entry.path_size} + entry.name_size != wanted.size()) continue;
    const std::string full = cat.full_name_of(entry);
    if (is_pattern) {
      if (pattern.matches(full)) rows.push_back(row);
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
