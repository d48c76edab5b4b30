// The window rules: progress in thousandths and how often a long command paints.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
