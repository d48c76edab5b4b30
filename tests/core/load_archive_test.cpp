// Loading an archive into the catalogue and the list.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/load_archive.h"
#include "support/file_tree.h"
#include "support/fake_seams.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace archive;
using commands::load_archive;
using namespace testing_support;

namespace {

// The list row for entry k, with '.' as the decimal separator: 2000 bytes is shown as "1.95 KB".
std::string row_of(const catalogue& cat, std::size_t k) {
  const entry_type& entry = cat.entries[k];
  return row_text(cat.path_of(entry), cat.name_of(entry), entry.data_size, '.');
}

const std::string opened_3 = " Package opened, 3 entries found and analyzed. Right-click on a list entry for options.";

// throwing_fatal_end turns a fatal end into a fatal_error that the tests can catch.
struct load_fixture : ::testing::Test {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;

  bool load(const bytes& content, const std::string& name = "x.pak") {
    return load_archive(desk.state, write_file(dir / name, content), desk.seams());
  }
  // A load that returns normally gives "(no fatal end)", so a case that wrongly loads fails with a
  // readable text.
  std::string fatal_message_of(const bytes& content) {
    try {
      load(content);
    } catch (const fatal_error& e) {
      return e.what();
    }
    return "(no fatal end)";
  }
};

}  // namespace

TEST_F(load_fixture, three_entries_fill_catalogue_rows_and_window) {
  pak_builder pak;
  pak.add("a/b/c.txt", "hello").add("intro.bik", std::string(2000, 'x')).add("readme", "");
  ASSERT_TRUE(load(pak.build()));

  const auto& entries = desk.state.cat.entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(desk.state.cat.last_entry_index(), 2);
  // Every '/' becomes '\' and the path keeps its final separator. The name is what follows it.
  EXPECT_EQ(desk.state.cat.path_of(entries[0]), "a\\b\\");
  EXPECT_EQ(desk.state.cat.name_of(entries[0]), "c.txt");
  // 14 fixed bytes plus 2 bytes for each of the 9 units in "a/b/c.txt" make 32. The record adds
  // the 5 data bytes of "hello", giving 37.
  EXPECT_EQ(entries[0].header_length, 14 + 2 * 9);
  EXPECT_EQ(entries[0].record_length, 14 + 2 * 9 + 5);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(entries[k].data_offset, data_offset_of(pak, k)) << k;
  EXPECT_EQ(row_of(desk.state.cat, 1), "||intro.bik|1.95 KB|BINK Video");
  // readme has no extension, so its type column is empty.
  EXPECT_EQ(row_of(desk.state.cat, 2), "||readme|0 Bytes|");

  EXPECT_TRUE(desk.list.enabled());
  EXPECT_EQ(desk.list.row_count(), 3u);
  EXPECT_EQ(desk.list.item_index(), 0u);
  // After a load, the first row is both the current item and the only selection.
  EXPECT_EQ(desk.list.selected_rows(), (std::vector<std::size_t>{0}));
  EXPECT_EQ(desk.window.file_label, std::string(" ").append(dir / "x.pak"));
  EXPECT_FALSE(desk.window.italic);
  EXPECT_FALSE(desk.window.save_button);
  EXPECT_EQ(desk.window.statuses, (std::vector<std::string>{" Busy...", opened_3}));
  EXPECT_EQ(desk.state.archive_path, dir / "x.pak");
}

TEST_F(load_fixture, names_split_into_path_and_name) {
  // A trailing '/' leaves an empty name, a doubled '/' keeps both separators, and an empty full
  // name gives an empty path and an empty name.
  const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
      {"a/b/c.txt", {"a\\b\\", "c.txt"}}, {"plain.txt", {"", "plain.txt"}},
      {"dir/", {"dir\\", ""}},            {"a//b", {"a\\\\", "b"}},
      {"", {"", ""}},                     {"/root", {"\\", "root"}},
  };
  pak_builder pak;
  for (const auto& [full, expected] : cases) pak.add(full, "d");
  ASSERT_TRUE(load(pak.build()));
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(desk.state.cat.path_of(desk.state.cat.entries[k]), cases[k].second.first) << cases[k].first;
    EXPECT_EQ(desk.state.cat.name_of(desk.state.cat.entries[k]), cases[k].second.second) << cases[k].first;
  }
  // Entry 4 has the empty name, so its header is the 14 fixed bytes alone.
  EXPECT_EQ(desk.state.cat.entries[4].header_length, 14);
}

// Every unit counts: U+0141 is not "A", U+012F is not "/".
TEST_F(load_fixture, names_keep_every_unit) {
  pak_builder pak;
  pak_entry e = entry("", "z");
  // Cut to its low byte, 0x0141 would read as 'A' and 0x012F as '/'. Only the real '/' may split
  // the path.
  e.name_units = {0x0141, 0x00E9, 0x012F, '/', 0x0062};
  pak_entry plain = entry("", "y");
  plain.name_units = {'A', 0x00E9, 0x012F, '/', 'b'};
  pak.add(e).add(plain);
  ASSERT_TRUE(load(pak.build()));
  EXPECT_EQ(desk.state.cat.path_of(desk.state.cat.entries[0]), "\u0141\u00e9\u012f\\");
  EXPECT_EQ(desk.state.cat.name_of(desk.state.cat.entries[0]), "b");
  EXPECT_NE(desk.state.cat.full_name_of(desk.state.cat.entries[0]), desk.state.cat.full_name_of(desk.state.cat.entries[1]));
}

TEST_F(load_fixture, empty_directory_opens_with_no_entries) {
  ASSERT_TRUE(load(pak_builder{}.build()));
  // With no entries the last index is -1 and no row is current.
  EXPECT_EQ(desk.state.cat.last_entry_index(), -1);
  EXPECT_TRUE(desk.list.enabled());
  EXPECT_EQ(desk.list.row_count(), 0u);
  EXPECT_FALSE(desk.list.item_index().has_value());
  EXPECT_EQ(desk.window.status(),
            " Package opened, 0 entries found and analyzed. Right-click on a list entry for options.");
}

TEST_F(load_fixture, record_reaching_past_directory_end_is_the_last) {
  pak_builder pak;
  pak.add("first", "1").add("second", "2").add("third", "3");
  // The directory header of "first" takes 14 + 2 × 5 = 24 bytes, so a size of 25 ends one byte
  // into the record of "second". That record is still read, and it is the last.
  pak.directory_size = 14 + 2 * 5 + 1;  // ends inside the second record
  ASSERT_TRUE(load(pak.build()));
  ASSERT_EQ(desk.state.cat.entries.size(), 2u);
  EXPECT_EQ(desk.state.cat.name_of(desk.state.cat.entries[1]), "second");
}

TEST_F(load_fixture, lying_sizes_load_without_checks) {
  pak_builder pak;
  pak_entry small = entry("small", "abc");
  small.record_length = 14 + 2 * 5;  // its header only: smaller than header and data
  pak_entry negative = entry("negative", "");
  negative.data_size = -100;
  pak_entry huge = entry("huge", "");
  huge.record_length = 0x7FFFFFFF;
  huge.data_size = -0x7FFFFFFF - 1;
  pak.add(small).add(negative).add(huge).add("after", "x");
  ASSERT_TRUE(load(pak.build()));
  const auto& entries = desk.state.cat.entries;
  // The header length is derived as record length minus data size: 24 − 3 = 21. The entry's data
  // starts that many bytes after offset 128.
  EXPECT_EQ(entries[0].header_length, 24 - 3);
  EXPECT_EQ(entries[0].data_offset, 128 + 21);
  EXPECT_EQ(entries[1].data_size, -100);
  // 0x7FFFFFFF − (−2^31) is 2^32 − 1, which as a 32-bit value is −1.
  EXPECT_EQ(entries[2].header_length, -1);  // 0x7FFFFFFF - (-2^31) wraps as a 32-bit value would
  // A negative size is shown as it stands.
  EXPECT_EQ(row_of(desk.state.cat, 1), "||negative|-100 Bytes|");
  EXPECT_EQ(entries.size(), 4u);
}

TEST_F(load_fixture, short_and_broken_files_end_with_read_error) {
  const bytes good = pak_builder{}.add("name", "data").build();
  const auto truncated = [&](std::size_t length) { return bytes(good.begin(), good.begin() + length); };
  pak_builder past_end;
  past_end.add("a", "b");
  past_end.directory_offset = 100000;
  past_end.directory_size = 20;
  pak_builder negative_offset;
  negative_offset.directory_offset = -5;
  negative_offset.directory_size = 30;
  pak_builder huge_size;
  huge_size.add("a", "b");
  huge_size.directory_size = 0x7FFFFFFF;
  // A data record cannot be shorter than its own header.
  pak_entry short_record = entry("a", "bc");
  // 15 is one byte less than the 16-byte header of a one-unit name.
  short_record.record_length = 14 + 2 - 1;
  pak_builder impossible;
  impossible.add("first", "1").add(short_record).add("last", "2");

  const std::pair<const char*, bytes> cases[] = {
      {"empty file", {}},
      {"signature only", truncated(4)},
      {"11 bytes", truncated(11)},
      {"directory cut in a record", truncated(good.size() - 12)},
      {"directory cut in the name", truncated(good.size() - 3)},
      {"directory past the end", past_end.build()},
      {"negative directory offset", negative_offset.build()},
      {"directory size 0x7FFFFFFF", huge_size.build()},
      {"a record shorter than its header", impossible.build()},
  };
  for (const auto& [what, content] : cases) EXPECT_EQ(fatal_message_of(content), "Error reading the file") << what;
}

TEST_F(load_fixture, missing_file_ends_with_read_error) {
  try {
    load_archive(desk.state, dir / "missing.pak", desk.seams());
    ADD_FAILURE() << "loaded";
  } catch (const fatal_error& e) {
    EXPECT_STREQ(e.what(), "Error reading the file");
  }
}

TEST_F(load_fixture, rejected_file_changes_nothing) {
  // With no archive open.
  EXPECT_FALSE(load(bytes{'k', 'a', 'p', 'b', 0, 0, 0, 0, 0, 0, 0, 0}, "lower.pak"));
  EXPECT_EQ(desk.window.messages, (std::vector<std::string>{"This file is not a Qel PAK file!"}));
  EXPECT_FALSE(desk.list.enabled());
  EXPECT_EQ(desk.window.file_label, " no file opened");
  EXPECT_TRUE(desk.window.italic);
  EXPECT_TRUE(desk.window.statuses.empty());
  EXPECT_TRUE(desk.state.archive_path.empty());

  // With an archive open and a mark shown.
  ASSERT_TRUE(load(pak_builder{}.add("a", "1").add("b", "2").build()));
  desk.state.cat.mark(1, "x");
  desk.window.set_save_enabled(true);
  const auto statuses = desk.window.statuses;
  // A rejected file leaves the open archive, its marks, the save button and the status history as
  // they were.
  EXPECT_FALSE(load(bytes{'Z', 'I', 'P', '!', 1, 2, 3}, "other.pak"));
  EXPECT_TRUE(desk.state.cat.is_marked(1));
  EXPECT_TRUE(desk.window.save_button);
  EXPECT_EQ(desk.window.statuses, statuses);
  EXPECT_EQ(desk.state.archive_path, dir / "x.pak");

  // Opening the same archive again drops the marks.
  ASSERT_TRUE(load_archive(desk.state, dir / "x.pak", desk.seams()));
  EXPECT_FALSE(desk.state.cat.is_marked(1));
  EXPECT_FALSE(desk.window.save_button);
}

TEST_F(load_fixture, trailer_and_header_rest_are_ignored) {
  pak_builder pak;
  pak.add("a.txt", "1");
  pak.trailer = true;
  // Neither the trailer nor the filler in the header's remaining bytes changes what is loaded.
  pak.header_rest.fill(0xEE);
  ASSERT_TRUE(load(pak.build()));
  EXPECT_EQ(desk.state.cat.entries.size(), 1u);
}

// A header that names a directory far larger than the data before it can
// index, over a sparse file of zeros (each 14 zero bytes read as one empty
// record): the loader stops at the first record the data area has no room
// for, instead of building millions of entries out of nothing.
TEST_F(load_fixture, directory_bounded_by_the_data_area) {
  const struct {
    const char* what;
    std::int32_t directory_offset;
    std::int64_t file_length;
  } cases[] = {
#ifndef _WIN32  // Wine cannot make a sparse file this large
      {"2 GiB of zeros, directory at 128", 128, std::int64_t{2} << 30},
#endif
      {"64 MiB of zeros, room for three records", 128 + 3 * 14, 64 << 20},
#ifndef _WIN32
      // A run of zeros is no record: the walk stops at the first one.
      {"a 1 GiB directory of zeros at 1 GiB", 1 << 30, std::int64_t{2} << 30},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "sparse.pak";
    bytes header(12, 0);
    // The header is 12 bytes: the signature, then the directory offset and a directory size of
    // 0x7FFFFFFF, each stored low byte first.
    header[0] = 'K', header[1] = 'A', header[2] = 'P', header[3] = 'B';
    for (int k = 0; k < 4; ++k) {
      header[4 + k] = static_cast<unsigned char>(c.directory_offset >> (8 * k));
      header[8 + k] = static_cast<unsigned char>(0x7FFFFFFF >> (8 * k));
    }
    write_file(path, header);
    // Extending the file leaves zeros after the header.
    set_length(path, static_cast<std::uintmax_t>(c.file_length));
    try {
      load_archive(desk.state, path, desk.seams());
      ADD_FAILURE() << "loaded " << desk.state.cat.entries.size() << " entries";
    } catch (const fatal_error& e) {
      EXPECT_STREQ(e.what(), "Error reading the file");
    }
  }

  // At the bound exactly: three empty entries with their 14-byte data records.
  pak_builder three;
  // Three empty entries fill the data area exactly with their 14-byte records, so this load must
  // succeed.
  three.add("", "").add("", "").add("", "");
  ASSERT_TRUE(load(three.build()));
  EXPECT_EQ(desk.state.cat.entries.size(), 3u);
}
