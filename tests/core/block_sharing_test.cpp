// A save on a file system that shares blocks between files: the unchanged
// runs of the old archive are shared in whole blocks where their offsets in
// the old and the new archive allow it, and the archive that comes out is,
// byte for byte, the one that a save which copies every byte makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "platform/native_files.h"
#include "save_fixture.h"
#include "support/faulty_files.h"
#include "support/file_tree.h"

using namespace save_testing;

namespace {

struct shared_range {
  std::int64_t from, to, count;
};

// A file system that shares nothing: every byte is copied.
class no_sharing : public faulty_files {
 public:
  std::int64_t share_unit(platform::file_handle, platform::file_handle) override { return 0; }
};

// Shares by copying, in a unit small enough for small archives, and asks of
// every range what a clone asks: whole units that begin on unit boundaries
// in both files and lie within the source. With `fail_part_way` the first
// share leaves wrong bytes in the target, which grows, and reports failure,
// as a clone that stops in the middle may. `before_share` acts first, as
// another program would at that moment.
class simulated_sharing : public faulty_files {
 public:
  explicit simulated_sharing(std::int64_t unit) : unit_(unit) {}

  std::int64_t share_unit(platform::file_handle, platform::file_handle) override { return unit_; }

  bool share_range(platform::file_handle from, std::int64_t from_offset, platform::file_handle to,
                   std::int64_t to_offset, std::int64_t count) override {
    if (before_share) std::exchange(before_share, {})();
    ranges.push_back({from_offset, to_offset, count});
    if (count <= 0 || from_offset % unit_ != 0 || to_offset % unit_ != 0 || count % unit_ != 0) misaligned = true;
    const std::int64_t from_was = plain_.seek(from, 0, platform::seek_from::current);
    const std::int64_t to_was = plain_.seek(to, 0, platform::seek_from::current);
    bytes range(static_cast<std::size_t>(count), 0xEE);
    bool shared = false;
    if (fail_part_way) {
      fail_part_way = false;
      plain_.seek(to, to_offset, platform::seek_from::start);
      plain_.write(to, range.data(), count / 2 + 1);
    } else if (from_offset + count <= plain_.size_of(from)) {
      plain_.seek(from, from_offset, platform::seek_from::start);
      plain_.seek(to, to_offset, platform::seek_from::start);
      shared = plain_.read(from, range.data(), count) == count && plain_.write(to, range.data(), count) == count;
    }
    plain_.seek(from, from_was, platform::seek_from::start);
    plain_.seek(to, to_was, platform::seek_from::start);
    return shared;
  }

  std::vector<shared_range> ranges;
  bool misaligned = false;
  bool fail_part_way = false;
  std::function<void()> before_share;

 private:
  std::int64_t unit_;
  platform::native_files plain_;
};

constexpr std::int64_t unit = 64;

std::string pattern(std::size_t length, int seed) {
  std::string text(length, '\0');
  for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char>((k * 31 + static_cast<std::size_t>(seed) * 7) % 251);
  return text;
}

// Names and sizes that put no record on a unit boundary.
pak_builder unaligned_archive() {
  pak_builder pak;
  pak.add("first.bin", pattern(300, 1))
      .add("m/second.dat", pattern(517, 2))
      .add("third", pattern(1000, 3))
      .add("x", pattern(640, 4))
      .add("last.txt", pattern(777, 5));
  return pak;
}

// Where the data of entry `row` ends in the archive that the save must write.
std::int64_t new_data_end(const pak_builder& pak, const std::map<std::size_t, std::string>& replaced, std::size_t row) {
  pak_builder after = pak;
  for (const auto& [k, data] : replaced) after.entries[k].data.assign(data.begin(), data.end());
  return data_offset_of(after, row) + static_cast<std::int64_t>(after.entries[row].data.size());
}

}  // namespace

// Same length or not, first, middle or last entry, one or two: the shared
// save writes the plain save's bytes. Before the first replaced entry the
// old and new offsets are equal and the run is shared; after the last one
// it is shared only when the lengths moved the rest by whole units.
TEST_F(save_fixture, shared_blocks_give_the_bytes_of_a_plain_save) {
  const pak_builder pak = unaligned_archive();
  const struct {
    const char* why;
    std::map<std::size_t, std::string> replaced;
    bool shares_after;
  } cases[] = {
      {"same length, first entry", {{0, pattern(300, 9)}}, true},
      {"same length, middle entry", {{2, pattern(1000, 9)}}, true},
      {"same length, last entry", {{4, pattern(777, 9)}}, true},
      {"longer, first entry", {{0, pattern(301, 9)}}, false},
      {"shorter, middle entry", {{2, pattern(999, 9)}}, false},
      {"empty, middle entry", {{2, ""}}, false},
      {"longer, last entry", {{4, pattern(800, 9)}}, false},
      {"longer by whole units, middle entry", {{2, pattern(1000 + 3 * unit, 9)}}, true},
      {"two entries whose changes cancel", {{1, pattern(522, 9)}, {3, pattern(635, 8)}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const auto save_with = [&](platform::files& files) {
      std::filesystem::remove_all(dir / "game");
      open(pak);
      for (const auto& [row, data] : c.replaced) mark(row, data);
      EXPECT_EQ(save(files), commands::save_outcome::saved);
      return read_file(archive);
    };
    no_sharing plain;
    const bytes plain_bytes = save_with(plain);
    simulated_sharing sharing(unit);
    const bytes shared_bytes = save_with(sharing);

    EXPECT_EQ(plain_bytes, expected_after(pak, c.replaced));
    EXPECT_EQ(shared_bytes, plain_bytes);
    EXPECT_FALSE(sharing.misaligned);
    const std::size_t first = c.replaced.begin()->first;
    const std::size_t last = c.replaced.rbegin()->first;
    const auto first_record =
        data_offset_of(pak, first) - static_cast<std::int64_t>(14 + 2 * pak.entries[first].name_units.size());
    const std::int64_t after_last = new_data_end(pak, c.replaced, last);
    bool before = false, after = false;
    for (const auto& range : sharing.ranges) {
      before = before || range.to + range.count <= first_record;
      after = after || range.to >= after_last;
    }
    EXPECT_EQ(before, first > 0);
    EXPECT_EQ(after, c.shares_after);
  }
}

// A share that fails part way is written over by the copy that follows, and
// the file system is not asked again in that save.
TEST_F(save_fixture, a_share_that_fails_part_way_is_copied_over) {
  const pak_builder pak = unaligned_archive();
  open(pak);
  mark(3, pattern(640, 9));
  simulated_sharing sharing(unit);
  sharing.fail_part_way = true;
  ASSERT_EQ(save(sharing), commands::save_outcome::saved);
  EXPECT_EQ(read_file(archive), expected_after(pak, {{3, pattern(640, 9)}}));
  EXPECT_EQ(sharing.ranges.size(), 1u);
}

#ifndef _WIN32  // Windows lets nobody write the archive while the save reads it
// An archive cut short before its blocks are shared: the share finds the
// range beyond its end, the copy comes up short, and nothing is put in place.
TEST_F(save_fixture, an_archive_cut_short_before_it_is_shared_is_not_saved) {
  const pak_builder pak = unaligned_archive();
  open(pak);
  mark(4, pattern(777, 9));
  simulated_sharing sharing(unit);
  sharing.before_share = [&] { set_length(archive, 400); };
  EXPECT_EQ(save(sharing), commands::save_outcome::failed);
  ASSERT_FALSE(sharing.ranges.empty());
  EXPECT_EQ(desk.window.messages.back(), "The archive was not saved: another program changed " + archive +
                                             " during the save.\nThe archive is unchanged and the marks are kept.");
  EXPECT_EQ(read_file(archive).size(), 400u);
  EXPECT_FALSE(std::filesystem::exists(temporary()));
}
#endif

// The system's own sharing, on whatever file system the test runs: a range
// is shared whole, with the handles left where they stood, or the target
// keeps its bytes and its length.
TEST(block_sharing, a_range_is_shared_whole_or_the_target_stays_as_it_was) {
  temp_dir dir;
  platform::native_files fs;
  const std::string source_path = write_file(dir / "source", pattern(4 * 65536 + 100, 1));
  const platform::file_handle source = fs.open_read(source_path);
  const platform::file_handle target = fs.create_new(dir / "target");
  ASSERT_NE(source, platform::no_file);
  ASSERT_NE(target, platform::no_file);
  const std::int64_t found = fs.share_unit(source, target);
  EXPECT_TRUE(found == 0 || (found >= 512 && (found & (found - 1)) == 0)) << found;
  const std::int64_t tried = found > 0 ? found : 4096;
  const std::string kept(static_cast<std::size_t>(tried), 'T');
  ASSERT_EQ(fs.write(target, kept.data(), tried), tried);
  ASSERT_EQ(fs.seek(source, 7, platform::seek_from::start), 7);

  const bool shared = fs.share_range(source, tried, target, tried, 2 * tried);
  EXPECT_EQ(fs.seek(source, 0, platform::seek_from::current), 7);
  EXPECT_EQ(fs.seek(target, 0, platform::seek_from::current), tried);
  fs.close(source);
  fs.close(target);
  const std::string expected = shared ? kept + pattern(4 * 65536 + 100, 1).substr(static_cast<std::size_t>(tried),
                                                                                  static_cast<std::size_t>(2 * tried))
                                      : kept;
  const bytes now = read_file(dir / "target");
  EXPECT_EQ(std::string(now.begin(), now.end()), expected) << (shared ? "shared" : "not shared");
}
