#include "commands/popup_menu_state.h"

namespace commands {

popup_menu_state popup_menu_state_of(const archive::catalogue& cat, const platform::list_box& list) {
  popup_menu_state state;
  state.selected_rows = list.selected_count();
  // Whichever is fewer is walked, the marks or the selected rows: after
  // "select all" a million rows are selected and a few marked, after a
  // marking of all files it is the other way round.
  const auto& marks = cat.marks();
  state.any_row_marked = !marks.empty();
  if (marks.size() <= state.selected_rows) {
    for (const auto& [row, file] : marks) {
      if (list.is_selected(row)) {
        state.marked_row_selected = true;
        break;
      }
    }
  } else {
    for (const std::size_t row : list.selected_rows()) {
      if (cat.is_marked(row)) {
        state.marked_row_selected = true;
        break;
      }
    }
  }
  return state;
}

}  // namespace commands
