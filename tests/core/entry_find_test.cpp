// Finding entries in the window: what a text finds, how the matches become
// the selection, where F3 goes next, and the list's type-ahead.
#include <gtest/gtest.h>

#include "commands/entry_find.h"
#include "support/fake_seams.h"

using namespace commands;
using rows = std::vector<std::size_t>;

namespace {

archive::catalogue sample() {
  archive::catalogue cat;
  cat.add({}, "textures\\", "Wall.bmp");   // 0
  cat.add({}, "textures\\", "floor.bmp");  // 1
  cat.add({}, "", "wall.txt");             // 2
  cat.add({}, "sound\\", "x.wav");         // 3
  cat.add({}, "maps\\walls\\", "a.bsp");   // 4
  return cat;
}

}  // namespace

TEST(find_rows, substring_and_pattern_regardless_of_case) {
  const archive::catalogue cat = sample();
  const struct {
    const char* text;
    rows found;
  } cases[] = {
      {"wall", {0, 2, 4}},               // file names and directories alike
      {"WALL.BMP", {0}},                 // ASCII case ignored
      {"textures/f", {1}},               // across the separator
      {"textures\\f", {1}},              // "\" stands for "/"
      {"*.bmp", {0, 1}},                 // a pattern matches the whole name
      {"bmp*", {}},                      // ... so it is not a substring
      {"?all.txt", {2}},
      {"*W?LL*", {0, 2, 4}},
      {"[ab].bsp", {}},                  // no "*" or "?": brackets stand for themselves
      {"*[a-b].BSP", {4}},               // a set, with "*": the command line's pattern
      {"*[!]]?bsp", {4}},                // a "]" first in a set belongs to it
      {"*s/[", {}},                      // a "[" without "]" stands for itself
      {"nothing", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(find_rows(cat, c.text), c.found) << c.text;
}

TEST(find_rows, runs_and_next_match_wrap) {
  EXPECT_EQ(runs_of({}), std::vector<platform::row_run>{});
  EXPECT_EQ(runs_of({1, 2, 3, 7, 9, 10}), (std::vector<platform::row_run>{{1, 3}, {7, 7}, {9, 10}}));

  const rows matches{2, 5, 9};
  EXPECT_EQ(next_match(matches, std::nullopt), 2u);
  EXPECT_EQ(next_match(matches, 2), 5u);
  EXPECT_EQ(next_match(matches, 3), 5u);  // from a row that is no match
  EXPECT_EQ(next_match(matches, 9), 2u);  // wraps
  EXPECT_EQ(next_match(matches, 50), 2u);
  EXPECT_EQ(next_match({}, 1), std::nullopt);
}

TEST(find_and_select, selects_the_matches_only_and_focuses_the_first) {
  testing_support::fake_desk desk;
  desk.state.cat = sample();
  desk.list.reset_rows(5);
  desk.list.select_only({1, 3});
  desk.list.set_item_index(3);

  EXPECT_EQ(find_and_select(desk.state, desk.seams(), "nothing"), rows{});
  EXPECT_EQ(desk.window.status(), " 0 entries match.");
  EXPECT_EQ(desk.list.selected_rows(), (rows{1, 3})) << "no match changes nothing but the text";
  EXPECT_EQ(desk.list.item_index(), 3u);

  EXPECT_EQ(find_and_select(desk.state, desk.seams(), "wall"), (rows{0, 2, 4}));
  EXPECT_EQ(desk.window.status(), " 3 entries match.");
  EXPECT_EQ(desk.list.selected_rows(), (rows{0, 2, 4}));
  EXPECT_EQ(desk.list.item_index(), 0u);
}

TEST(type_ahead, words_pauses_and_repeated_letters) {
  archive::catalogue cat;
  for (const char* name : {"alpha", "beta", "Bravo", "bread", "charlie", "bx"}) cat.add({}, "dir\\", name);
  type_ahead keys;
  const auto t0 = type_ahead::clock::time_point{} + std::chrono::hours(1);
  const auto ms = [&](int n) { return t0 + std::chrono::milliseconds(n); };

  EXPECT_EQ(keys.typed(cat, "b", 0, ms(0)), 1u);    // the file name, not the path
  EXPECT_EQ(keys.typed(cat, "r", 1, ms(300)), 2u);  // "br": case ignored
  EXPECT_EQ(keys.typed(cat, "e", 2, ms(600)), 3u);  // "bre"
  EXPECT_EQ(keys.typed(cat, "x", 3, ms(900)), std::nullopt);
  // A second's pause: a new word, from the row after the focused one.
  EXPECT_EQ(keys.typed(cat, "b", 3, ms(1900)), 5u);
  EXPECT_EQ(keys.typed(cat, "b", 5, ms(2000)), 1u);  // "bb": no such name, so the next "b…", wrapping
  EXPECT_EQ(keys.typed(cat, "b", 1, ms(2100)), 2u);
  EXPECT_EQ(keys.typed(cat, "c", std::nullopt, ms(5000)), 4u);
  EXPECT_EQ(keys.typed(archive::catalogue{}, "a", std::nullopt, ms(9000)), std::nullopt);
}

TEST(type_ahead, selects_the_found_row_alone) {
  testing_support::fake_desk desk;
  desk.state.cat = sample();
  desk.list.reset_rows(5);
  desk.list.select_only({0, 1, 2});
  type_ahead keys;
  keys.type(desk.state, desk.seams(), "x");
  EXPECT_EQ(desk.list.selected_rows(), rows{3});
  EXPECT_EQ(desk.list.item_index(), 3u);
  keys.type(desk.state, desk.seams(), "q");  // nothing begins so: nothing moves
  EXPECT_EQ(desk.list.selected_rows(), rows{3});
}
