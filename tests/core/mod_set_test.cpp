// Mod sets as text: what a person may write, and what is refused by line.
#include <gtest/gtest.h>

#include "commands/mod_set.h"

using namespace commands;

TEST(mod_set, written_text_reads_back) {
  const std::vector<mod_set_line> lines = {
      {"textures/wall.bmp", "../mods/wall.bmp", 49206, "0123456789abcdef0123456789abcdef", 0},
      {"sound/\xc5\x81\xc3\xb3" "d\xc5\xba.wav", "with space/x.wav", 0, "ffffffffffffffffffffffffffffffff", 0},
  };
  // Round trip: the lines are written to text and parsed again; std::get throws if the parse
  // returned a mod_set_error instead of lines.
  const auto parsed = parse_mod_set(mod_set_text(lines));
  const auto& read = std::get<std::vector<mod_set_line>>(parsed);
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(read[k].entry, lines[k].entry);
    EXPECT_EQ(read[k].file, lines[k].file);
    EXPECT_EQ(read[k].original_length, lines[k].original_length);
    EXPECT_EQ(read[k].original_hash, lines[k].original_hash);
  }
  EXPECT_EQ(read[1].line_number, 5u);  // after the three lines of the comment and the first
}

TEST(mod_set, what_a_hand_may_write) {
  const std::string hash(32, 'a');
  // The byte-order mark, CRLF endings, empty and whitespace-only lines and '#' lines are skipped,
  // while spaces inside a field are kept.
  const auto parsed =
      parse_mod_set("\xEF\xBB\xBF# mine\r\n\r\n   \na\tb\t1\t" + hash + "\r\n#a\tb\n" + "c d\te f\t2\t" + hash);
  const auto& read = std::get<std::vector<mod_set_line>>(parsed);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].entry, "a");
  EXPECT_EQ(read[0].line_number, 4u);
  EXPECT_EQ(read[1].file, "e f");
}

TEST(mod_set, unreadable_lines_are_named_by_number) {
  const std::string hash(32, '0');
  const struct {
    std::string line;
    const char* reason;
  } cases[] = {
      {"a\tb\t1", "4 fields"},
      {"a\tb\t1\t" + hash + "\textra", "4 fields"},
      {"\tb\t1\t" + hash, "name is empty"},
      {"a\t\t1\t" + hash, "file is empty"},
      {"a\tb\t-1\t" + hash, "original length"},
      {"a\tb\t2147483648\t" + hash, "original length"},
      {"a\tb\t12x\t" + hash, "original length"},
      {"a\tb\t1\t" + hash.substr(1), "32 hex digits"},
      {"a\tb\t1\t" + std::string(32, 'A'), "32 hex digits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto parsed = parse_mod_set("# comment\n" + c.line + "\n");
    const auto* error = std::get_if<mod_set_error>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line_number, 2u);
    EXPECT_NE(error->reason.find(c.reason), std::string::npos) << error->reason;
  }
}

TEST(mod_set, entries_by_name_exact_case_first) {
  archive::catalogue cat;
  cat.add({}, "Sound\\", "Hit.wav");
  cat.add({}, "sound\\", "hit.wav");
  cat.add({}, "sound\\", "*.wav");
  // An exact-case match wins on its own; only without one do case-insensitive matches count, and
  // '/' finds the stored '\\'.
  EXPECT_EQ(rows_named(cat, "sound/hit.wav"), (std::vector<std::size_t>{1}));
  EXPECT_EQ(rows_named(cat, "SOUND/HIT.WAV"), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(rows_named(cat, "sound/*.wav"), (std::vector<std::size_t>{2}));  // no patterns in sets
  // A directory prefix alone matches no entry.
  EXPECT_TRUE(rows_named(cat, "sound").empty());
}
