/*
 * Checks the row against the catalogue and throws when it is out of range, marks the row, has the
 * list repaint and select it, and enables saving.
 */
#include "commands/mark_entry.h"

#include <stdexcept>

namespace commands {

void mark_entry(archive::session& state, const platform::seams& seams, std::size_t row, const std::string& file) {
  if (row >= state.cat.entries.size()) throw std::out_of_range("mark_entry: no such row");
  state.cat.mark(row, file);
  seams.list.row_changed(row);
  seams.list.set_selected(row);
  seams.window.set_save_enabled(true);
}

}  // namespace commands
