// Size texts, row texts and the decoding of stored names.
#include <gtest/gtest.h>

#include <vector>

#include "archive/catalogue.h"
#include "archive/name_decoding.h"

using namespace archive;

// The cases pin where each unit begins: 1024 still reads in Bytes and 1025 gives 1.00 KB, 1048576
// gives 1024.00 KB and 1048577 gives 1.00 MB. 1034 / 1024 is about 1.0098 and shows as 1.01, while
// 1029 / 1024 is about 1.0049 and shows as 1.00, so the last digit is rounded, not cut off. The
// largest int32 rounds up to 2048.00 MB, and a negative size stays in Bytes.
TEST(size_text, boundaries_between_units) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0 Bytes"},           {1024, "1024 Bytes"},        {1025, "1.00 KB"},
      {1536, "1.50 KB"},        {1048575, "1024.00 KB"},     {1048576, "1024.00 KB"},
      {1048577, "1.00 MB"},     {2147483647, "2048.00 MB"},  {-5, "-5 Bytes"},
      {1029, "1.00 KB"},        {1034, "1.01 KB"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(size_text(size, '.'), text) << size;
  // The second argument is the decimal separator; only it changes between the two calls.
  EXPECT_EQ(size_text(1536, ','), "1,50 KB");
}

// The fields are joined by '|' in this order: marker, path, name, size text and a label; the
// marker is empty unless one is given.
TEST(row_text, five_fields_with_empty_marker_and_label) {
  EXPECT_EQ(row_text("a\\b\\", "c.txt", 1536, '.'), "|a\\b\\|c.txt|1.50 KB|ASCII");
  // A name with no extension gets an empty last field where "c.txt" got a label.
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
  // The new name is read from the entry's own stored text, so the rename must copy it out before
  // it rewrites that text.
  cat.rename(1, "e\\", cat.name_of(cat.entries[1]));  // the old text is the source of the new one
  EXPECT_EQ(cat.path_of(cat.entries[0]), "a\\b\\");
  EXPECT_EQ(cat.name_of(cat.entries[0]), "readme");
  EXPECT_EQ(cat.path_of(cat.entries[1]), "e\\");
  // The full name joins path and name and turns each backslash into a slash.
  EXPECT_EQ(cat.full_name_of(cat.entries[0]), "a/b/readme");
  EXPECT_EQ(cat.full_name_of(cat.entries[1]), "e/top.txt");
  // An entry with an empty name still keeps its path, ending in a slash.
  EXPECT_EQ(cat.full_name_of(cat.entries[2]), "x/");
  EXPECT_EQ(cat.entries[2].data_size, 7);

  cat.mark(2, "C:\\mods\\x");
  cat.mark(0, "y");
  cat.mark(2, "z");  // marking again replaces the file
  EXPECT_TRUE(cat.is_marked(0));
  EXPECT_FALSE(cat.is_marked(1));
  EXPECT_EQ(cat.replacement_of(2), "z");
  // An unmarked row answers with an empty string, not a failure.
  EXPECT_EQ(cat.replacement_of(1), "");
  cat.unmark(0);
  EXPECT_EQ(cat.marks().size(), 1u);
  cat.clear();
  // After clear there are no entries, and the last index is -1.
  EXPECT_EQ(cat.last_entry_index(), -1);
  EXPECT_TRUE(cat.marks().empty());
}

// Names that differ must stay different: every unit counts, not only its low byte.
TEST(name_decoding, utf16_decoded_in_full) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> units;
    std::string text;
    std::string shown;
  } cases[] = {
      {"ASCII", {'a', '/', 'b'}, "a/b", "a/b"},
      {"high byte kept", {0x0141, '.', 't'}, "\xc5\x81.t", "\xc5\x81.t"},
      {"Latin-1 and C1", {0x00E9, 0x0080}, "\xc3\xa9\xc2\x80", "\xc3\xa9\xc2\x80"},
      {"BMP", {0x20AC, 0x4E2D}, "\xe2\x82\xac\xe4\xb8\xad", "\xe2\x82\xac\xe4\xb8\xad"},
      {"pair", {0xD83D, 0xDE00}, "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"lone high", {'x', 0xD800, 'y'}, "x\xed\xa0\x80y", "x\\uD800y"},
      {"lone low", {0xDC00}, "\xed\xb0\x80", "\\uDC00"},
      {"pair reversed", {0xDE00, 0xD83D}, "\xed\xb8\x80\xed\xa0\xbd", "\\uDE00\\uD83D"},
      {"high at the end", {'a', 0xDBFF}, "a\xed\xaf\xbf", "a\\uDBFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bytes;
    // Each 16-bit unit becomes two bytes, low byte first, as in the stored names.
    for (const auto unit : c.units) bytes.insert(bytes.end(), {static_cast<unsigned char>(unit), static_cast<unsigned char>(unit >> 8)});
    std::string text;
    // The count is given in units, not bytes.
    append_utf16le_as_utf8(text, bytes.data(), c.units.size());
    EXPECT_EQ(text, c.text);
    // Only the cases holding an unpaired surrogate are shown differently from their decoded text.
    EXPECT_EQ(has_unpaired_surrogate(text), c.text != c.shown);
    EXPECT_EQ(shown_text(text), c.shown);
  }
}
