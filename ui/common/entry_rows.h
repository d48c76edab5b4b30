#pragma once
// The entry list as both windows show it: its columns, the rows' height, and
// the text of every cell, read from the catalogue when the cell is painted.
// The list stores nothing per row: a mark is the catalogue's.
#include <array>
#include <cstddef>
#include <string>

#include "archive/catalogue.h"

namespace ui::common {

enum column : int { marker_column, path_column, name_column, size_column, type_column, column_count };

// A header section: its caption, its width at start, and the limits that a
// drag on its border keeps it within.
struct column_spec {
  const char* caption;
  int width;
  int minimum;
  int maximum;
};

inline constexpr std::array<column_spec, column_count> columns = {{
    {"", 16, 16, 16},
    {"original path (Qel sub-directory)", 260, 200, 10000},
    {"filename", 190, 190, 10000},
    {"size", 65, 65, 10000},
    {"type", 110, 110, 10000},
}};

inline constexpr int row_height = 16;
inline constexpr int header_height = 17;

// The marker column's text for an entry marked for replacement.
inline constexpr const char* marker_text = " * ";

// The text of a cell: the marker, the entry's path, its name (unpaired
// surrogates shown escaped), its size text or its type label. Empty for a
// row or column that holds none: rows outlive the catalogue until the next
// load (after the window closed).
std::string cell_text(const archive::session& state, std::size_t row, int column);

// Whether a row's marker column shows the marker.
bool shows_marker(const archive::session& state, std::size_t row);

// The width a section keeps when it is asked for `width`.
int kept_width(int column, int width);
// A section whose limits are equal cannot be dragged at all.
bool fixed_width(int column);

}  // namespace ui::common
