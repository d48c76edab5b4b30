// A save whose archive another program changes meanwhile. The save notes
// what the archive is and how it stands before it checks the layout, puts
// nothing in its place unless it still stands so once the new archive is
// complete, and reads the new archive back before it trusts it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "save_fixture.h"
#include "support/faulty_files.h"
#include "support/file_tree.h"

using namespace save_testing;
using commands::save_outcome;
namespace fs = std::filesystem;

namespace {

bool exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

// Writes over the file's bytes from `at` on, as a program that edits it in place.
void overwrite_in_place(const std::string& path, const bytes& content, std::size_t at = 0) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(file.is_open()) << path;
  file.seekp(static_cast<std::streamoff>(at));
  file.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  ASSERT_TRUE(file.good()) << path;
}

// Returns once a change made now would carry a later change time than the
// file's: the file system's clock moves in steps of some milliseconds, and
// two changes within one step look alike by their times.
void let_the_clock_move_past(const std::string& path) {
  platform::native_files files;
  const auto stamp = files.stamp_of_name(path, platform::follow_links::yes);
  ASSERT_TRUE(stamp);
  const std::string scratch = path + ".clock";
  for (;;) {
    write_file(scratch, std::string("tick"));
    const auto now = files.stamp_of_name(scratch, platform::follow_links::yes);
    ASSERT_TRUE(now);
    if (now->changed > stamp->changed) break;
  }
  fs::remove(scratch);
}

// Two archives of one length whose records lie differently: a save that
// copied from the one by the other's layout would write a broken archive.
pak_builder first_layout() {
  pak_builder pak;
  pak.add("a1", "xxx").add("b2", "y").add("c3", "zz");
  return pak;
}
pak_builder second_layout() {
  pak_builder pak;
  pak.add("a1", "x").add("b2", "yyy").add("c3", "zz");
  return pak;
}

}  // namespace

// Whenever the change lands, from the first copy to the backup, nothing is
// put in place: the archive is what the other program left, no temporary
// file or backup stays, the marks are kept, and the message says why.
TEST_F(save_fixture, an_archive_changed_during_the_save_is_left_as_the_other_program_left_it) {
  const bytes other = second_layout().build();
  ASSERT_EQ(first_layout().build().size(), other.size());
  const auto rewrite = [&](const std::string& path) { overwrite_in_place(path, other); };
  const struct {
    const char* why;
    call_kind before;
    int n;
    std::function<void(const std::string&)> change;
  } cases[] = {
      {"rewritten in place once the new archive is written", call_kind::sync, 1, rewrite},
      {"only its modification time moved", call_kind::sync, 1,
       [](const std::string& path) { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5)); }},
      {"rewritten with its modification time set back", call_kind::sync, 1,
       [&](const std::string& path) {
         const auto time = fs::last_write_time(path);
         rewrite(path);
         fs::last_write_time(path, time);
       }},
      {"another file put under its name", call_kind::sync, 1,
       [&](const std::string& path) {
         write_file(path + ".other", other);
         fs::rename(path + ".other", path);
       }},
      {"rewritten once the backup is made", call_kind::link, 1, rewrite},
#ifndef _WIN32  // Windows lets nobody write the archive while the save reads it
      {"rewritten while it is copied", call_kind::copy_range, 1, rewrite},
      {"cut short while it is copied", call_kind::copy_range, 1,
       [](const std::string& path) { set_length(path, 150); }},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(dir / "game");
    open(first_layout());
    let_the_clock_move_past(archive);
    desk.window.messages.clear();
    mark(1, "new b");
    bytes left;
    faulty_files files;
    files.before(c.before, c.n, [&] {
      c.change(archive);
      left = read_file(archive);
    });
    EXPECT_EQ(save(files), save_outcome::failed);
    ASSERT_FALSE(left.empty()) << "the change did not happen";
    ASSERT_EQ(desk.window.messages.size(), 1u);
    EXPECT_EQ(desk.window.messages[0], "The archive was not saved: another program changed " + archive +
                                           " during the save.\nThe archive is unchanged and the marks are kept.");
    EXPECT_EQ(read_file(archive), left);
    EXPECT_FALSE(exists(temporary()));
    EXPECT_TRUE(tree_of(dir / "game/packs/Stowix Backups").empty());
    EXPECT_TRUE(desk.state.cat.is_marked(1));
    EXPECT_NE(desk.window.status(), success(1));
  }
}

// The new archive is read back before it takes the name: its layout must be
// the one the catalogue gives, and the bytes carried over from the old
// archive (the header's rest, every name) must be those that were checked.
TEST_F(save_fixture, a_new_archive_that_does_not_read_back_as_written_is_not_put_in_place) {
  // The new file: header, data records a1 (14 + 4 + 3) and b2 (14 + 4 + 5), c3, then the directory.
  const std::size_t directory_at = 128 + 21 + 23 + 20;
  const struct {
    const char* why;
    std::vector<std::size_t> at;
  } cases[] = {
      {"a byte of the header's rest", {100}},
      {"a data record's length", {128}},
      {"a letter of a name in the directory", {directory_at + 14}},
      {"a letter of a name in both its records", {128 + 14, directory_at + 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    open(first_layout());
    desk.window.messages.clear();
    mark(1, "new b");
    faulty_files files;
    files.before(call_kind::open_read, temporary(), [&] {
      const bytes now = read_file(temporary());
      for (const std::size_t at : c.at)
        overwrite_in_place(temporary(), {static_cast<unsigned char>(now.at(at) ^ 0x55)}, at);
    });
    EXPECT_EQ(save(files), save_outcome::failed);
    ASSERT_EQ(desk.window.messages.size(), 1u);
    EXPECT_EQ(desk.window.messages[0].rfind("The archive was not saved: the new archive " + temporary() +
                                                " did not read back as it was written",
                                            0),
              0u)
        << desk.window.messages[0];
    EXPECT_EQ(read_file(archive), first_layout().build());
    EXPECT_FALSE(exists(temporary()));
    EXPECT_FALSE(exists(backup(1)));
    EXPECT_TRUE(desk.state.cat.is_marked(1));
  }
}
