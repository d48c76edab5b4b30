#pragma once
// What the entry list's context menu needs to know of the selection before it
// opens; which item that enables is the window's table (ui/common).
#include <cstddef>

#include "archive/catalogue.h"
#include "platform/window_seams.h"

namespace commands {

struct popup_menu_state {
  std::size_t selected_rows = 0;
  bool marked_row_selected = false;  // a selected row's entry is marked for replacement
  bool any_row_marked = false;       // an entry is marked, selected or not
};

popup_menu_state popup_menu_state_of(const archive::catalogue& cat, const platform::list_box& list);

}  // namespace commands
