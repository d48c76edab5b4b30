// The entry list's cells, read from the catalogue: what each column shows,
// the marker from the catalogue's marks, and rows without an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// A font in which every character is `per_char` pixels wide.
static std::function<int(std::string_view)> even_font(int per_char) {
  return [per_char](std::string_view text) { return static_cast<int>(text.size()) * per_char; };
}

TEST(columns, the_widest_size_and_type_texts_fit_whole) {
  const std::vector<std::string> sizes = texts_to_fit(size_column);
  for (const char* widest : {"1024 Bytes", "1024.00 KB", "2048.00 MB", "2048,00 MB"})
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), widest), sizes.end()) << widest;
  const std::vector<std::string> types = texts_to_fit(type_column);
  EXPECT_NE(std::find(types.begin(), types.end(), "proprietary savegame"), types.end());
  EXPECT_TRUE(texts_to_fit(name_column).empty()) << "names are the archive's: no width fits them all";

  // A wide font: "2048.00 MB" is 10 characters, "proprietary savegame" 20.
  const column_table wide = fitted_columns(even_font(7), 8);
  EXPECT_EQ(wide[size_column].width, 78);
  EXPECT_EQ(wide[size_column].minimum, 78) << "a drag never cuts a size";
  EXPECT_EQ(kept_width(wide, size_column, 65), 78);
  EXPECT_EQ(wide[type_column].width, 148);
  EXPECT_EQ(wide[type_column].minimum, 110);
  EXPECT_EQ(wide[path_column].width, 260);

  // A narrow font keeps the designed widths.
  const column_table narrow = fitted_columns(even_font(4), 6);
  for (int k = 0; k < column_count; ++k) {
    EXPECT_EQ(narrow[k].width, columns[k].width) << k;
    EXPECT_EQ(narrow[k].minimum, columns[k].minimum) << k;
  }
  EXPECT_EQ(columns[size_column].alignment, text_alignment::right);
}
