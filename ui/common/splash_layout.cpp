/*
 * Looks up splash components either by kind, taking the first match in table order, or by point,
 * taking the front-most component there.
 */
#include "ui/common/splash_layout.h"

#include <iterator>
#include <stdexcept>

namespace ui::common {

const splash_component& splash_part(splash_kind kind) {
  for (const splash_component& component : splash_components)
    if (component.kind == kind) return component;
  throw std::logic_error("splash_part: no such component");
}

const splash_component* splash_component_at(int x, int y) {
  // The table runs back to front, so the walk goes in reverse; a click inside Label1's place finds
  // Label1 before Image1 beneath it.
  for (auto component = std::rbegin(splash_components); component != std::rend(splash_components); ++component)
    if (component->place.contains(x, y)) return &*component;
  return nullptr;
}

}  // namespace ui::common
