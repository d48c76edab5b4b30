// The list's selection as runs of rows, and how it answers the mouse and the keys.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "ui/common/list_selection.h"

using namespace ui::common;

namespace {

std::set<std::size_t> as_set(const row_selection& selection) {
  const std::vector<std::size_t> rows = selection.rows();
  return {rows.begin(), rows.end()};
}

}  // namespace

TEST(row_selection, agrees_with_a_plain_set_of_rows) {
  // Random adds, removes, toggles and truncations over a few rows, checked
  // against a set after each step: the runs stay sorted, disjoint and apart.
  std::mt19937 random(7);
  row_selection selection;
  std::set<std::size_t> expected;
  for (int step = 0; step < 4000; ++step) {
    const std::size_t a = random() % 40, b = random() % 40;
    switch (random() % 5) {
      case 0:
      case 1:
        selection.add(a, b);
        for (std::size_t r = a; r <= b; ++r) expected.insert(r);
        break;
      case 2:
        selection.remove(a, b);
        for (std::size_t r = a; r <= b; ++r) expected.erase(r);
        break;
      case 3:
        selection.toggle(a);
        if (!expected.erase(a)) expected.insert(a);
        break;
      default:
        if (random() % 8 == 0) {
          selection.truncate(b);
          expected.erase(expected.lower_bound(b), expected.end());
        }
    }
    ASSERT_EQ(as_set(selection), expected) << "step " << step;
    ASSERT_EQ(selection.count(), expected.size());
    for (std::size_t r = 0; r < 42; ++r) ASSERT_EQ(selection.contains(r), expected.count(r) == 1) << r;
    const auto& runs = selection.runs();
    for (std::size_t k = 1; k < runs.size(); ++k) ASSERT_LT(runs[k - 1].second + 1, runs[k].first);
  }
}

TEST(row_selection, a_million_rows_are_one_run) {
  row_selection selection;
  selection.add(0, 999'999);
  selection.remove(500'000, 500'000);
  EXPECT_EQ(selection.count(), 999'999u);
  EXPECT_EQ(selection.runs().size(), 2u);
  EXPECT_FALSE(selection.contains(500'000));
  EXPECT_TRUE(selection.contains(999'999));
  EXPECT_FALSE(selection.contains(1'000'000));
  selection.add(500'000, 500'000);
  EXPECT_EQ(selection.runs().size(), 1u);
}

TEST(navigation_target, moves_as_a_windows_list) {
  using k = navigation_key;
  // 100 rows, rows 10..19 in view (a page of 10).
  const struct {
    k key;
    std::optional<std::size_t> focus;
    std::size_t expected;
  } cases[] = {
      {k::down, 5, 6},       {k::down, 99, 99},      {k::up, 5, 4},         {k::up, 0, 0},
      {k::home, 50, 0},      {k::end, 3, 99},        {k::down, {}, 0},      {k::end, {}, 99},
      {k::page_down, 12, 19},  // to the view's last row first
      {k::page_down, 19, 28},  // then a page on
      {k::page_down, 95, 99},  // the focus out of view below
      {k::page_up, 15, 10},  {k::page_up, 10, 1},    {k::page_up, 3, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(navigation_target(c.key, c.focus, 100, 10, 10), c.expected)
        << static_cast<int>(c.key) << " from " << c.focus.value_or(-1);
  EXPECT_EQ(navigation_target(k::down, 3, 0, 0, 10), std::nullopt);
}

TEST(list_selection, answers_presses_and_keys_as_a_windows_list) {
  list_selection list;
  list.reset(1'000'000);
  const auto runs = [&] { return list.selected().runs(); };
  using runs_t = std::vector<row_selection::run>;

  list.press(5, false, false);
  EXPECT_EQ(runs(), (runs_t{{5, 5}}));
  list.press(999'990, false, true);  // Shift: from the anchor
  EXPECT_EQ(runs(), (runs_t{{5, 999'990}}));
  EXPECT_EQ(list.focus(), 999'990u);
  EXPECT_EQ(list.anchor(), 5u);
  list.press(2, false, true);  // the anchor stays: the range turns round
  EXPECT_EQ(runs(), (runs_t{{2, 5}}));
  list.press(100, true, false);  // Ctrl: toggles, and anchors there
  EXPECT_EQ(runs(), (runs_t{{2, 5}, {100, 100}}));
  list.press(103, true, true);  // Ctrl+Shift: the range is added
  EXPECT_EQ(runs(), (runs_t{{2, 5}, {100, 103}}));
  list.press(4, true, false);
  EXPECT_EQ(runs(), (runs_t{{2, 3}, {5, 5}, {100, 103}}));
  list.press(std::nullopt, true, false);  // Ctrl below the rows: nothing
  EXPECT_EQ(list.selected().count(), 7u);
  list.press(std::nullopt, false, false);  // below the rows: nothing selected, the focus stays
  EXPECT_TRUE(list.selected().empty());
  EXPECT_EQ(list.focus(), 4u);

  list.move_to(7, false, false);
  list.move_to(9, false, true);
  EXPECT_EQ(runs(), (runs_t{{7, 9}}));
  list.move_to(20, true, false);  // Ctrl: the focus moves alone
  EXPECT_EQ(runs(), (runs_t{{7, 9}}));
  list.space(true, false);  // Ctrl+Space toggles the focused row
  EXPECT_EQ(runs(), (runs_t{{7, 9}, {20, 20}}));
  list.space(false, false);
  EXPECT_EQ(runs(), (runs_t{{20, 20}}));

  list.select_all();
  EXPECT_EQ(list.selected().count(), 1'000'000u);
  list.move_to(1'000'000, false, false);  // past the end: nothing
  EXPECT_EQ(list.selected().count(), 1'000'000u);
  list.reset(3);
  EXPECT_TRUE(list.selected().empty());
  EXPECT_EQ(list.focus(), std::nullopt);
  list.press(1, false, true);  // Shift with no anchor: the row alone, anchored
  EXPECT_EQ(runs(), (runs_t{{1, 1}}));
  EXPECT_EQ(list.anchor(), 1u);
}
