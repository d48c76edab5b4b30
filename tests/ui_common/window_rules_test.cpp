// The window rules: progress in thousandths, how often a long command paints,
// and how tall a question's details area is.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "ui/common/question_layout.h"
#include "ui/common/window_rules.h"

using namespace ui::common;

TEST(per_mille, scales_any_units_to_a_thousand_steps) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  const struct {
    std::int64_t done, total;
    int expected;
  } cases[] = {
      {0, 10, 0},       {5, 10, 500},       {10, 10, 1000},     {1, 3, 333},
      {-4, 10, 0},      {11, 10, 1000},     // outside the range: held at its ends
      {7, 0, 0},        {7, -1, 0},         // no total
      {most / 3, most, 333}, {most, most, 1000},  // no overflow near the 64-bit range
  };
  for (const auto& c : cases) EXPECT_EQ(per_mille(c.done, c.total), c.expected) << c.done << " of " << c.total;
}

TEST(paint_throttle, paints_at_most_once_an_interval) {
  using namespace std::chrono_literals;
  paint_throttle throttle;
  const auto start = paint_throttle::clock::time_point{} + 1h;
  EXPECT_TRUE(throttle.due(start));  // the first text is painted at once
  EXPECT_FALSE(throttle.due(start + 1ms));
  EXPECT_FALSE(throttle.due(start + 32ms));
  EXPECT_TRUE(throttle.due(start + 33ms));
  EXPECT_FALSE(throttle.due(start + 40ms));  // counted from the last paint
  EXPECT_TRUE(throttle.due(start + 66ms));
}

TEST(question_details, show_up_to_ten_lines_within_the_room) {
  const struct {
    std::size_t lines;
    int room, expected;
  } cases[] = {
      {1, 1000, 3 * 13 + 4},    // never fewer than three lines
      {7, 1000, 7 * 13 + 4},    {300, 1000, 10 * 13 + 4},  // then it scrolls
      {300, 80, 80},            // a small work area: what room there is
      {300, 10, 3 * 13 + 4},    // but three lines at least
  };
  for (const auto& c : cases) EXPECT_EQ(details_height(c.lines, 13, 4, c.room), c.expected) << c.lines << " " << c.room;
  EXPECT_EQ(line_count(""), 0u);
  EXPECT_EQ(line_count("a\nb\n"), 2u);
  EXPECT_EQ(line_count("a\nb"), 2u);
}
