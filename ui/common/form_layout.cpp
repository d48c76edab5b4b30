/*
 * Answers questions about the main window's tables: the keyboard focus order, lookups by name,
 * whether a popup item is enabled for a selection, and where a submenu opens horizontally. It also
 * tells whether a submenu would hide its parent.
 */
#include "ui/common/form_layout.h"

#include <algorithm>

namespace ui::common {

std::vector<const form_component*> focus_order() {
  std::vector<const form_component*> order;
  for (const form_component& component : form_components)
    if (component.tab_order >= 0) order.push_back(&component);
  // Components with tab_order -1 are left out. With the table's orders this gives Button_Open,
  // ListBox, Button_save, Button_Exit, Button_About, Button_Readme.
  std::sort(order.begin(), order.end(),
            [](const form_component* a, const form_component* b) { return a->tab_order < b->tab_order; });
  return order;
}

const form_component* component_named(std::string_view name) {
  for (const form_component& component : form_components)
    if (name == component.name) return &component;
  return nullptr;
}

bool item_enabled(const popup_item& item, const commands::popup_menu_state& state) {
  switch (item.enabling) {
    case enabled_when::one_row_selected: return state.selected_rows == 1;
    case enabled_when::marked_row_selected: return state.marked_row_selected;
    case enabled_when::any_row_marked: return state.any_row_marked;
    case enabled_when::always: break;
  }
  // The always case, and any value outside the enum, count as enabled.
  return true;
}

const popup_item* popup_item_named(std::string_view name) {
  for (const popup_item& item : popup_items)
    if (name == item.name) return &item;
  return nullptr;
}

int submenu_left(int parent_left, int parent_right, int width, int screen_left, int screen_right, bool leftwards) {
  const bool room_right = parent_right + width <= screen_right;
  const bool room_left = parent_left - width >= screen_left;
  // For example, with a parent at 800..1000, width 200 and screen 0..1920, both sides fit. The
  // result is 1000, or 600 when leftwards is set.
  if (room_left && (leftwards || !room_right)) return parent_left - width;
  if (room_right) return parent_right;
  // When neither side fits, the side with more room wins, and ties go right. For example, with
  // screen 0..1000, parent 300..700 and width 500, the left edge is 500. The final clamp keeps the
  // submenu on screen.
  const bool right_has_more = screen_right - parent_right >= parent_left - screen_left;
  const int left = right_has_more ? screen_right - width : parent_left - width;
  return std::max(screen_left, std::min(left, screen_right - width));
}

bool covers_parent(int left, int right, int parent_left, int parent_right) {
  constexpr int style_overlap = 8;
  // For example, a submenu at [795,995) over a parent at [600,800) overlaps by 5 pixels, which is
  // not more than 8, so the result is false.
  return std::min(right, parent_right) - std::max(left, parent_left) > style_overlap;
}

}  // namespace ui::common
