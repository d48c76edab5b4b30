// Size texts, row texts and the decoding of stored names.
#include <gtest/gtest.h>

#include "archive/catalogue.h"
#include "archive/name_decoding.h"

using namespace archive;

TEST(size_text, boundaries_between_units) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0 Bytes"},           {1024, "1024 Bytes"},        {1025, "1.00 KB"},
      {1536, "1.50 KB"},        {1048575, "1024.00 KB"},     {1048576, "1024.00 KB"},
      {1048577, "1.00 MB"},     {2147483647, "2048.00 MB"},  {-5, "-5 Bytes"},
      {1029, "1.00 KB"},        {1034, "1.01 KB"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(size_text(size, '.'), text) << size;
  EXPECT_EQ(size_text(1536, ','), "1,50 KB");
}

TEST(row_text, five_fields_with_empty_marker_and_label) {
  EXPECT_EQ(row_text("a\\b\\", "c.txt", 1536, '.'), "|a\\b\\|c.txt|1.50 KB|ASCII");
  EXPECT_EQ(row_text("a\\b\\", "readme", 1536, '.', " * "), " * |a\\b\\|readme|1.50 KB|");
}

// Every entry's text lies in one block; each must still read back as its own
// path and name, also after another entry was renamed.
TEST(catalogue, texts_of_many_entries_and_marks_beside_them) {
  catalogue cat;
  entry_type numbers;
  numbers.data_size = 7;
  cat.add(numbers, "a\\b\\", "readme");
  cat.add(numbers, "", "top.txt");
  cat.add(numbers, "x\\", "");
  cat.rename(1, "e\\", cat.name_of(cat.entries[1]));  // the old text is the source of the new one
  EXPECT_EQ(cat.path_of(cat.entries[0]), "a\\b\\");
  EXPECT_EQ(cat.name_of(cat.entries[0]), "readme");
  EXPECT_EQ(cat.path_of(cat.entries[1]), "e\\");
  EXPECT_EQ(cat.full_name_of(cat.entries[0]), "a/b/readme");
  EXPECT_EQ(cat.full_name_of(cat.entries[1]), "e/top.txt");
  EXPECT_EQ(cat.full_name_of(cat.entries[2]), "x/");
  EXPECT_EQ(cat.entries[2].data_size, 7);

  cat.mark(2, "C:\\mods\\x");
  cat.mark(0, "y");
  cat.mark(2, "z");  // marking again replaces the file
  EXPECT_TRUE(cat.is_marked(0));
  EXPECT_FALSE(cat.is_marked(1));
  EXPECT_EQ(cat.replacement_of(2), "z");
  EXPECT_EQ(cat.replacement_of(1), "");
  cat.unmark(0);
  EXPECT_EQ(cat.marks().size(), 1u);
  cat.clear();
  EXPECT_EQ(cat.last_entry_index(), -1);
  EXPECT_TRUE(cat.marks().empty());
}

TEST(name_decoding, low_byte_read_as_windows_1252) {
  const unsigned char units[] = {0x41, 0x01, 0xE9, 0x00, 0x80, 0x00, 0x81, 0x00, 0x2F, 0x12};
  const std::string low = low_bytes_of_units(units, 5);
  EXPECT_EQ(low, std::string("A\xE9\x80\x81/", 5));
  EXPECT_EQ(windows1252_to_utf8(low), "A\u00e9\u20ac\u0081/");
}
