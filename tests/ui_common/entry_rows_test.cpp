// The entry list's cells, read from the catalogue: what each column shows,
// the marker from the catalogue's marks, and rows without an entry.
#include <gtest/gtest.h>

#include "ui/common/entry_rows.h"

using namespace ui::common;

namespace {

archive::session session_of_three() {
  archive::session state;
  archive::entry_type numbers;
  numbers.data_size = 1536;
  state.cat.add(numbers, "textures\\walls\\", "stone.bmp");
  numbers.data_size = 5;
  state.cat.add(numbers, "", "readme");
  // A name with half of a surrogate pair (stored as its three UTF-8-like bytes).
  state.cat.add(numbers, "snd\\", "x\xed\xa0\x80.wav");
  return state;
}

}  // namespace

TEST(cell_text, every_column_from_the_catalogue) {
  archive::session state = session_of_three();
  state.cat.mark(1, "C:\\mods\\readme");
  const struct {
    std::size_t row;
    int column;
    const char* text;
  } cases[] = {
      {0, marker_column, ""},
      {0, path_column, "textures\\walls\\"},
      {0, name_column, "stone.bmp"},
      {0, size_column, "1.50 KB"},
      {0, type_column, "Bitmap"},
      {1, marker_column, " * "},
      {1, path_column, ""},
      {1, type_column, ""},  // no extension, no label
      {2, name_column, "x\\uD800.wav"},  // shown escaped, never as broken text
      {2, size_column, "5 Bytes"},
      {3, name_column, ""},  // rows outlive the catalogue until the next load
      {3, marker_column, ""},
      {0, column_count, ""},
      {0, -1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cell_text(state, c.row, c.column), c.text) << "row " << c.row << ", column " << c.column;

  state.decimal_separator = ',';
  EXPECT_EQ(cell_text(state, 0, size_column), "1,50 KB");
}

TEST(cell_text, the_marker_follows_the_catalogue) {
  archive::session state = session_of_three();
  EXPECT_FALSE(shows_marker(state, 2));
  state.cat.mark(2, "a");
  EXPECT_TRUE(shows_marker(state, 2));
  EXPECT_EQ(cell_text(state, 2, marker_column), marker_text);
  state.cat.unmark(2);
  EXPECT_EQ(cell_text(state, 2, marker_column), "");
  state.cat.mark(2, "a");
  state.cat.clear();  // the window closed: its rows stay, the marks are gone
  EXPECT_FALSE(shows_marker(state, 2));
}

TEST(columns, captions_widths_and_limits) {
  const char* captions[] = {"", "original path (Qel sub-directory)", "filename", "size", "type"};
  for (int k = 0; k < column_count; ++k) EXPECT_STREQ(columns[k].caption, captions[k]);
  const struct {
    int column, asked, kept;
  } drags[] = {{marker_column, 40, 16}, {path_column, 150, 200}, {path_column, 20000, 10000},
               {name_column, 100, 190}, {size_column, 300, 300},  {type_column, 50, 110},
               {7, 55, 55}};
  for (const auto& drag : drags) EXPECT_EQ(kept_width(drag.column, drag.asked), drag.kept) << drag.column;
  EXPECT_TRUE(fixed_width(marker_column));
  EXPECT_FALSE(fixed_width(path_column));
  EXPECT_FALSE(fixed_width(column_count));
}
