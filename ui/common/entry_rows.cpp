#include "ui/common/entry_rows.h"

#include <algorithm>

#include "archive/file_types.h"
#include "archive/name_decoding.h"

namespace ui::common {

bool shows_marker(const archive::session& state, std::size_t row) {
  return row < state.cat.entries.size() && state.cat.is_marked(row);
}

std::string cell_text(const archive::session& state, std::size_t row, int column) {
  if (row >= state.cat.entries.size()) return {};
  const archive::entry_type& entry = state.cat.entries[row];
  switch (column) {
    case marker_column: return state.cat.is_marked(row) ? marker_text : "";
    case path_column: return archive::shown_text(state.cat.path_of(entry));
    case name_column: return archive::shown_text(state.cat.name_of(entry));
    case size_column: return archive::size_text(entry.data_size, state.decimal_separator);
    case type_column: return std::string(archive::type_label_of(archive::extension_of(state.cat.name_of(entry))));
    default: return {};
  }
}

int kept_width(int column, int width) {
  if (column < 0 || column >= column_count) return width;
  return std::clamp(width, columns[column].minimum, columns[column].maximum);
}

bool fixed_width(int column) {
  return column >= 0 && column < column_count && columns[column].minimum == columns[column].maximum;
}

}  // namespace ui::common
