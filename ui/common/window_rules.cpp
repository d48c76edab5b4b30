#include "ui/common/window_rules.h"

#include <algorithm>

namespace ui::common {

int per_mille(std::int64_t done, std::int64_t total) {
  if (total <= 0) return 0;
  const std::int64_t clamped = std::clamp<std::int64_t>(done, 0, total);
  // In long double: done * 1000 would overflow for totals near the 64-bit range.
  return static_cast<int>(static_cast<long double>(clamped) * progress_steps / static_cast<long double>(total));
}

bool paint_throttle::due(clock::time_point now) {
  if (last_paint_ && now - *last_paint_ < interval) return false;
  last_paint_ = now;
  return true;
}

}  // namespace ui::common
