/*
 * Gives the entry list its cell texts and column widths. Each cell is read from the session's
 * catalogue when it is asked for, so a row index can be stale. The size and type columns are
 * widened to their widest possible texts, measured by the caller's font. Widths asked for by a
 * drag are then clamped to each section's limits.
 */
#include "ui/common/entry_rows.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "archive/file_types.h"
#include "archive/name_decoding.h"

namespace ui::common {

bool shows_marker(const archive::session& state, std::size_t row) {
  // The bounds check comes first, so is_marked is never asked about a row the catalogue no longer
  // has.
  return row < state.cat.entries.size() && state.cat.is_marked(row);
}

std::string cell_text(const archive::session& state, std::size_t row, int column) {
  // A row past the catalogue's end yields an empty text instead of indexing past the vector.
  if (row >= state.cat.entries.size()) return {};
  const archive::entry_type& entry = state.cat.entries[row];
  switch (column) {
    case marker_column: return state.cat.is_marked(row) ? marker_text : "";
    case path_column: return archive::shown_text(state.cat.path_of(entry));
    case name_column: return archive::shown_text(state.cat.name_of(entry));
    case size_column: return archive::size_text(entry.data_size, state.decimal_separator);
    // The type label is looked up from the extension of the entry's name.
    case type_column: return std::string(archive::type_label_of(archive::extension_of(state.cat.name_of(entry))));
    default: return {};
  }
}

std::vector<std::string> texts_to_fit(int column) {
  std::vector<std::string> texts;
  if (column == size_column) {
    // The largest number of each unit: "1024 Bytes", "1024.00 KB" and the
    // largest size a directory record holds in MB.
    for (const char separator : {'.', ','})
      for (const std::int32_t size : {std::int32_t{1024}, std::int32_t{1024 * 1024}, std::numeric_limits<std::int32_t>::max()})
        texts.push_back(archive::size_text(size, separator));
  } else if (column == type_column) {
    for (const std::string_view label : archive::type_labels()) texts.emplace_back(label);
  }
  return texts;
}

column_table fitted_columns(const std::function<int(std::string_view)>& text_width, int cell_padding) {
  column_table table = columns;
  const auto widest = [&](int column) {
    int width = 0;
    // The width is the largest measured text plus padding. It stays 0 for columns with nothing to
    // fit.
    for (const std::string& text : texts_to_fit(column)) width = std::max(width, text_width(text) + cell_padding);
    return width;
  };
  column_spec& size = table[size_column];
  // Raising the minimum means no drag can cut a size text; the width then follows the new minimum.
  // For example, a widest text of 80 turns minimum 65 and width 65 into 80 and 80.
  size.minimum = std::max(size.minimum, widest(size_column));
  size.width = std::max(size.width, size.minimum);
  column_spec& type = table[type_column];
  // Only the starting width grows here: the type column's minimum stays as designed.
  type.width = std::max(type.width, widest(type_column));
  return table;
}

int kept_width(const column_table& table, int column, int width) {
  if (column < 0 || column >= column_count) return width;
  // For example, if the size column's fitted minimum is 80, a request for 50 keeps 80. A column
  // index out of range passes the width through unchanged.
  return std::clamp(width, table[column].minimum, table[column].maximum);
}

bool fixed_width(int column) {
  // This reads the designed table, not a fitted one. In that table only the marker column (16, 16,
  // 16) has equal limits.
  return column >= 0 && column < column_count && columns[column].minimum == columns[column].maximum;
}

}  // namespace ui::common
