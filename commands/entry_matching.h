#pragma once
// How the command line names entries: the full stored name with "/" or "\"
// between directories ("textures/wall.bmp"), "#N" for row N counted from 1,
// or a pattern where "*" stands for any run of characters ("/" included),
// "?" for one, and "[...]" for one of a set ("[a-c_]", "[!0-9]"). The game's names come from a Windows file system, so
// names and patterns match without regard to ASCII case; a name that matches
// exactly, case and all, is preferred over others that differ only in case.
#include <cstddef>
#include <bitset>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/catalogue.h"

namespace commands {

// Rows of the catalogue that the selector names, in catalogue order.
std::vector<std::size_t> match_entries(const archive::catalogue& cat, std::string_view selector);

enum class letter_case { exact, ignored };

// Whether `text` matches `pattern` ("*", "?" and sets as above; every other
// character stands for itself, or for either case of an ASCII letter). A
// "[" without its "]" stands for itself.
bool wildcard_match(std::string_view pattern, std::string_view text, letter_case mode = letter_case::exact);

// A pattern read once, to be matched against many names: a find over a
// million names must not read "[a-z]" again at every character of each.
class wildcard_pattern {
 public:
  wildcard_pattern(std::string_view pattern, letter_case mode);
  bool matches(std::string_view text) const;

 private:
  enum class kind : std::uint8_t { literal, any_char, any_run, set };
  struct token {
    kind what;
    char byte;          // literal: the byte, lowercased when case is ignored
    std::uint32_t set;  // set: its place in sets_
  };
  struct char_set {
    std::vector<std::pair<char32_t, char32_t>> ranges;  // first and last code point
    bool negated = false;
    std::bitset<128> ascii;  // the answer for each ASCII character, worked out once
  };
  bool in_set(const char_set& set, char32_t c) const;
  // The first `count` tokens against the whole text.
  bool matches_front(std::string_view text, std::size_t count) const;


  std::vector<token> tokens_;
  std::vector<char_set> sets_;
  letter_case mode_;
  // How many tokens after the last "*" each stand for one ASCII character:
  // against a name whose last bytes are ASCII they have one place only, its
  // end, so "*[02468].txt" is answered from five bytes, not tried at each.
  std::size_t ascii_tail_ = 0;
};

}  // namespace commands
