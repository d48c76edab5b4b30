#pragma once
// The entry list as both windows show it: its columns, the rows' height, and
// the text of every cell, read from the catalogue when the cell is painted.
// The list stores nothing per row: a mark is the catalogue's.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/catalogue.h"

namespace ui::common {

enum column : int { marker_column, path_column, name_column, size_column, type_column, column_count };

enum class text_alignment { left, centre, right };

// A header section: its caption, its width at start, the limits that a
// drag on its border keeps it within, and where its cells' texts stand
// (numbers against the right edge, so that their digits line up).
struct column_spec {
  const char* caption;
  int width;
  int minimum;
  int maximum;
  text_alignment alignment = text_alignment::left;
};

using column_table = std::array<column_spec, column_count>;

// The sections as designed, in pixels at 96 dpi.
inline constexpr column_table columns = {{
    {"", 16, 16, 16, text_alignment::centre},
    {"original path (Qel sub-directory)", 260, 200, 10000},
    {"filename", 190, 190, 10000},
    {"size", 65, 65, 10000, text_alignment::right},
    {"type", 110, 110, 10000},
}};

// The texts of a column that must fit whole: the widest size text of each
// unit (with either decimal separator), every type label. None for the
// other columns, whose texts are the archive's.
std::vector<std::string> texts_to_fit(int column);

// The sections as a window shows them in its font: `text_width` measures a
// text in pixels at 96 dpi, and a cell adds `cell_padding` pixels around
// its text. The size column is at least as wide as its widest text, also as
// its minimum, so that no size is ever cut; the type column starts as wide
// as its widest label and keeps its minimum (a narrower one shows the label
// in full as a tooltip where the toolkit has one).
column_table fitted_columns(const std::function<int(std::string_view)>& text_width, int cell_padding);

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
int kept_width(const column_table& table, int column, int width);
inline int kept_width(int column, int width) { return kept_width(columns, column, width); }
// A section whose limits are equal cannot be dragged at all.
bool fixed_width(int column);

}  // namespace ui::common
