// How the command line names entries.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "commands/entry_matching.h"

using namespace commands;

TEST(wildcard_match, stars_and_question_marks) {
  EXPECT_TRUE(wildcard_match("*.bmp", "textures/wall.bmp"));
  EXPECT_TRUE(wildcard_match("textures/*", "textures/a/b.txt"));
  EXPECT_TRUE(wildcard_match("?.txt", "a.txt"));
  EXPECT_FALSE(wildcard_match("?.txt", "ab.txt"));
  EXPECT_TRUE(wildcard_match("*", ""));
  EXPECT_FALSE(wildcard_match("a*b*c", "aXbXd"));
  EXPECT_TRUE(wildcard_match("a*b*c", "aXbXbc"));
  // Many stars against a long text stay quick.
  EXPECT_FALSE(wildcard_match("*a*a*a*a*a*a*a*b", std::string(5000, 'a')));
}

TEST(wildcard_match, sets_of_characters) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"wall0[12].bmp", "wall02.bmp", true},   {"wall0[12].bmp", "wall03.bmp", false},
      {"wall0[1-3].bmp", "wall03.bmp", true},  {"wall0[!1-3].bmp", "wall03.bmp", false},
      {"wall0[^1-3].bmp", "wall04.bmp", true}, {"[]x]", "]", true},
      {"[!]]", "]", false},                    {"a[", "a[", true},  // no "]": the "[" stands for itself
      {"*[0-9]", "level10", true},             {"*[0-9].bsp", "level1.bsp", true},
      {"[A-Z]*", "wall", true},                // the ASCII case is folded, as everywhere
      {"[\xc5\x81]\xc3\xb3" "dz", "\xc5\x81\xc3\xb3" "dz", true},  // a set holds characters, not bytes
      {"?[\xc3\xb3-\xc3\xb6]" "dz", "\xc5\x81\xc3\xb3" "dz", true},
      {"[a-]", "-", true},
      {"[!a-z]", "Q", false},                  {"[!a-z]x", "\xc5\x81x", true},  // negated, folded, beyond ASCII
      {"[\xc5\x81]", "L", false},
  };
  for (const auto& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.text, letter_case::ignored), c.matches) << c.pattern << " " << c.text;
  EXPECT_FALSE(wildcard_match("[A-Z]*", "wall"));
}

namespace {

// The bytes of the character at text[t]: it and the continuation bytes after it.
std::size_t unit(std::string_view text, std::size_t t) {
  std::size_t length = 1;
  while (t + length < text.size() && (static_cast<unsigned char>(text[t + length]) & 0xC0) == 0x80) ++length;
  return length;
}

// Every way of matching, tried: "*", "?", "[ab]", "[!a]" and letters of either case.
bool tried_every_way(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    for (std::size_t t = 0;; t += unit(text, t)) {
      if (tried_every_way(pattern.substr(1), text.substr(t))) return true;
      if (t >= text.size()) return false;
    }
  }
  if (text.empty()) return false;
  const std::size_t length = unit(text, 0);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (pattern.front() == '?') return tried_every_way(pattern.substr(1), text.substr(length));
  if (pattern.substr(0, 4) == "[ab]")
    return length == 1 && (lower(text[0]) == 'a' || lower(text[0]) == 'b') && tried_every_way(pattern.substr(4), text.substr(1));
  if (pattern.substr(0, 4) == "[!a]")
    return !(length == 1 && lower(text[0]) == 'a') && tried_every_way(pattern.substr(4), text.substr(length));
  return lower(pattern.front()) == lower(text.front()) && tried_every_way(pattern.substr(1), text.substr(1));
}

}  // namespace

// Names and patterns of ASCII, two-byte characters and stray bytes, drawn at
// random: the matcher, and its short way for a name's ASCII end, agree with
// trying every way.
TEST(wildcard_match, agrees_with_trying_every_way) {
  const std::string pattern_parts[] = {"a", "B", ".", "*", "?", "[ab]", "[!a]", "\xc3\xa9", "\x80"};
  const std::string text_parts[] = {"a", "b", "A", ".", "\xc3\xa9", "\x80", "\xc3"};
  std::mt19937 random(12345);
  for (int round = 0; round < 20000; ++round) {
    std::string pattern, text;
    for (int k = static_cast<int>(random() % 6); k > 0; --k) pattern += pattern_parts[random() % std::size(pattern_parts)];
    for (int k = static_cast<int>(random() % 7); k > 0; --k) text += text_parts[random() % std::size(text_parts)];
    ASSERT_EQ(wildcard_match(pattern, text, letter_case::ignored), tried_every_way(pattern, text))
        << testing::PrintToString(pattern) << " " << testing::PrintToString(text);
  }
}

TEST(match_entries, a_name_with_brackets_is_first_itself) {
  archive::catalogue cat;
  cat.add({}, "", "readme[1].txt");
  cat.add({}, "", "readme1.txt");
  EXPECT_EQ(match_entries(cat, "readme[1].txt"), (std::vector<std::size_t>{0}));
  EXPECT_EQ(match_entries(cat, "readme[12].txt"), (std::vector<std::size_t>{1}));
}

TEST(match_entries, full_name_row_number_and_pattern) {
  archive::catalogue cat;
  for (const auto& [path, name] : {std::pair{"textures\\", "wall.bmp"}, {"", "wall.bmp"}, {"sound\\", "x.wav"}}) {
    cat.add({}, path, name);
  }
  EXPECT_EQ(match_entries(cat, "textures/wall.bmp"), (std::vector<std::size_t>{0}));
  EXPECT_EQ(match_entries(cat, "wall.bmp"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(match_entries(cat, "#3"), (std::vector<std::size_t>{2}));
  EXPECT_EQ(match_entries(cat, "*wall.bmp"), (std::vector<std::size_t>{0, 1}));
  for (const char* none : {"#0", "#4", "#x", "#", "#1x", "nothing", "#99999999999999999999999"})
    EXPECT_TRUE(match_entries(cat, none).empty()) << none;
}

// U+0141 and "A" were once the same name; "?" takes a whole character.
TEST(match_entries, names_beyond_ascii_are_their_own) {
  archive::catalogue cat;
  cat.add({}, "", "A.txt");
  cat.add({}, "", "\xc5\x81.txt");
  EXPECT_EQ(match_entries(cat, "A.txt"), (std::vector<std::size_t>{0}));
  EXPECT_EQ(match_entries(cat, "a.txt"), (std::vector<std::size_t>{0}));
  EXPECT_EQ(match_entries(cat, "\xc5\x81.txt"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(match_entries(cat, "?.txt"), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(match_entries(cat, "*?.txt"), (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(match_entries(cat, "??.txt").empty());
}

TEST(match_entries, backslashes_and_letter_case_like_windows_names) {
  archive::catalogue cat;
  for (const auto& [path, name] : {std::pair{"Textures\\", "WALL.BMP"}, {"textures\\", "wall.bmp"},
                                   {"sound\\", "Door.wav"}, {"sound\\", "\xc3\x84rger.wav"}}) {
    cat.add({}, path, name);
  }
  const struct {
    const char* selector;
    std::vector<std::size_t> rows;
  } cases[] = {
      {"textures\\wall.bmp", {1}},             // "\" separates as "/" does
      {"Textures/WALL.BMP", {0}},              // the exact case is preferred...
      {"TEXTURES/Wall.bmp", {0, 1}},           // ...and without one, every case matches
      {"sound/door.WAV", {2}},
      {"*.bmp", {0, 1}},                       // patterns ignore case
      {"SOUND\\*", {2, 3}},
      {"sound/\xc3\xa4rger.wav", {}},          // only ASCII letters fold
      {"sound/\xc3\x84rger.wav", {3}},
  };
  for (const auto& c : cases) EXPECT_EQ(match_entries(cat, c.selector), c.rows) << c.selector;
  EXPECT_TRUE(wildcard_match("A?C", "abc", letter_case::ignored));
  EXPECT_FALSE(wildcard_match("A?C", "abc"));
}
