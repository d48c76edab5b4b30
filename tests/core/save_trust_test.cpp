// What a save promises beyond writing the right bytes: one save of an
// archive at a time, only regular files as replacements, no file that a mark
// names lost, a linked archive rewritten where it lies, and the archive's
// permissions kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "commands/save_temporary.h"
#include "platform/platform_error.h"
#include "save_fixture.h"

using namespace save_testing;
using commands::save_outcome;
namespace fs = std::filesystem;

namespace {

bool exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

#ifndef _WIN32
mode_t mode_of(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
#endif

}  // namespace

// The lock is on the archive's file: a second save, with its own open file
// (as another window or process has), is refused while the first holds it,
// and gets in once it is let go.
TEST_F(save_fixture, a_second_save_is_refused_while_one_runs) {
  pak_builder pak;
  pak.add("a", "old a").add("b", "old b");
  open(pak);
  mark(0, "new a");
  {
    platform::native_files other;
    const auto first = other.lock_for_save(archive);
    ASSERT_EQ(first.status, platform::lock_status::held);
    EXPECT_EQ(save(), save_outcome::refused);
    ASSERT_EQ(desk.window.messages.size(), 1u);
    EXPECT_EQ(desk.window.messages[0], "The archive " + archive +
                                           " is being saved by another window or program and cannot be saved now."
                                           "\nNothing was changed.");
    EXPECT_TRUE(desk.window.questions.empty());
    EXPECT_EQ(read_file(archive), pak.build());
    EXPECT_FALSE(exists(temporary()));
    EXPECT_TRUE(desk.state.cat.is_marked(0));
  }
  desk.window.answers.clear();
  EXPECT_EQ(save(), save_outcome::saved);
  EXPECT_EQ(read_file(archive), expected_after(pak, {{0, "new a"}}));
}

// After the exchange the archive's name holds the new file. A save that opens
// the name then must still find it held until the first save has reloaded,
// and must not settle for a lock on the old file that has lost the name.
TEST(save_lock, follows_the_new_file_that_takes_the_name) {
  testing_support::temp_dir dir;
  const std::string archive = write_file(dir / "x.pak", std::string("old"));
  const std::string fresh = write_file(dir / "x.pak.new", std::string("new"));
  platform::native_files first, second;

  auto held = first.lock_for_save(archive);
  ASSERT_EQ(held.status, platform::lock_status::held);
  ASSERT_TRUE(held.lock->cover(fresh));
  fs::rename(fresh, archive);
  EXPECT_EQ(second.lock_for_save(archive).status, platform::lock_status::busy);

  held.lock.reset();
  auto next = second.lock_for_save(archive);
  EXPECT_EQ(next.status, platform::lock_status::held);
  EXPECT_EQ(first.lock_for_save(archive).status, platform::lock_status::busy);
}

// A file is known by what it is: under a second name, another spelling or
// through a link it has the same identity, a copy has another, and a write
// shows in its stamp.
TEST(file_stamps, know_a_file_under_any_name) {
  testing_support::temp_dir dir;
  platform::native_files files;
  const std::string file = write_file(dir / "file.pak", std::string("contents"));
  fs::create_hard_link(file, dir / "second.pak");
  fs::copy_file(file, dir / "copy.pak");
  const auto stamp = [&](const std::string& path, platform::follow_links links = platform::follow_links::yes) {
    const auto found = files.stamp_of_name(path, links);
    EXPECT_TRUE(found) << path;
    return found.value_or(platform::file_stamp{});
  };
  const platform::file_stamp original = stamp(file);
  EXPECT_EQ(stamp(dir / "second.pak").identity, original.identity);
  EXPECT_NE(stamp(dir / "copy.pak").identity, original.identity);
  EXPECT_EQ(original.size, 8);
#ifdef _WIN32
  EXPECT_EQ(stamp(dir / "FILE.PAK").identity, original.identity);
#else
  EXPECT_EQ(stamp(dir / "./file.pak").identity, original.identity);
  fs::create_symlink("file.pak", dir / "link.pak");
  EXPECT_EQ(stamp(dir / "link.pak").identity, original.identity);
  EXPECT_NE(stamp(dir / "link.pak", platform::follow_links::no).identity, original.identity);
#endif
  EXPECT_FALSE(files.stamp_of_name(dir / "missing", platform::follow_links::yes));

  const platform::file_handle open = files.open_read(file);
  ASSERT_NE(open, platform::no_file);
  EXPECT_EQ(files.stamp_of(open), original);
  files.close(open);
  write_file(file, std::string("other contents"));
  EXPECT_EQ(stamp(file).identity, original.identity);
  EXPECT_EQ(stamp(file).size, 14);
}

// The file that the save writes the new archive into must not be one that
// a mark names, under any name: the save would read the new archive's own
// bytes into the entry, or delete the user's file. It is refused before the
// question, naming the file, and the file is left as it was.
TEST_F(save_fixture, a_replacement_that_is_the_temporary_file_is_refused_by_name) {
  pak_builder pak;
  pak.add("a", "old a").add("dir/b", "old b");
  const std::string own = dir / "own";
  const struct {
    const char* why;
    std::string marked;  // the path the mark names
    std::function<void()> arrange;  // puts the user's file in place
  } cases[] = {
      {"its own name", temporary(), [&] { write_file(temporary(), std::string("precious")); }},
#ifdef _WIN32
      {"another spelling", dir / "X.PAK.STOWIX", [&] { write_file(temporary(), std::string("precious")); }},
#else
      {"another spelling", dir / "./x.pak.Stowix", [&] { write_file(temporary(), std::string("precious")); }},
      {"a link to it", dir / "link",
       [&] {
         write_file(temporary(), std::string("precious"));
         fs::create_symlink("x.pak.Stowix", dir / "link");
       }},
      {"a link at its name", own,
       [&] {
         write_file(own, std::string("precious"));
         fs::create_symlink(own, temporary());
       }},
#endif
      {"a second name of it", own,
       [&] {
         write_file(temporary(), std::string("precious"));
         fs::create_hard_link(temporary(), own);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const std::string& path : {temporary(), own, dir / "link"}) fs::remove(path);
    open(pak);
    c.arrange();
    desk.window.messages.clear();
    desk.window.questions.clear();
    commands::mark_entry(desk.state, desk.seams(), 1, c.marked);

    EXPECT_EQ(save(), save_outcome::refused);
    EXPECT_TRUE(desk.window.questions.empty());
    ASSERT_EQ(desk.window.messages.size(), 1u);
    EXPECT_EQ(desk.window.messages[0], "The archive cannot be saved: the replacement of dir/b, " + c.marked + ", is " +
                                           temporary() +
                                           ", the file that the save writes the new archive into.\nNothing was changed.");
    EXPECT_EQ(read_file(c.marked), bytes_of("precious"));
    EXPECT_EQ(read_file(archive), pak.build());
    EXPECT_TRUE(desk.state.cat.is_marked(1));
  }
}

// What holds the temporary name is taken for what a save that died left
// there and removed, unless a mark names it: then it stays, as a directory
// does, and the new archive goes to a fresh name beside it.
TEST_F(save_fixture, a_file_at_the_temporary_name_is_removed_only_when_no_mark_names_it) {
  pak_builder pak;
  pak.add("a", "old a");
  const struct {
    const char* why;
    bool marked;
    bool directory;
  } cases[] = {{"a file left by a dead save", false, false},
               {"a file that a mark names", true, false},
               {"a directory", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(temporary());
    open(pak);
    if (c.directory) {
      fs::create_directory(temporary());
    } else {
      write_file(temporary(), std::string("precious"));
    }
    if (c.marked) commands::mark_entry(desk.state, desk.seams(), 0, temporary());

    commands::save_temporary made = commands::create_save_temporary(desk.fs, archive, desk.state.cat);
    ASSERT_NE(made.handle, platform::no_file);
    desk.fs.close(made.handle);
    EXPECT_EQ(read_file(made.path), bytes());
    if (c.marked || c.directory) {
      EXPECT_EQ(made.path.rfind(archive + ".", 0), 0u) << made.path;
      EXPECT_EQ(made.path.size(), archive.size() + 1 + 16 + 7) << made.path;
      EXPECT_EQ(made.path.substr(made.path.size() - 7), ".Stowix");
      EXPECT_EQ(fs::is_directory(temporary()), c.directory);
      if (c.marked) {
        EXPECT_EQ(read_file(temporary()), bytes_of("precious"));
      }
      fs::remove(made.path);
    } else {
      EXPECT_EQ(made.path, temporary());
    }
  }
}

// A replacement that is the archive itself, under its name or a second one,
// is read before the exchange: the entry gets the old archive's bytes, and
// the backup keeps them too.
TEST_F(save_fixture, the_archive_itself_as_a_replacement) {
  pak_builder pak;
  pak.add("a", "old a").add("b", "old b");
  const bytes old_archive = pak.build();
  const std::string old_text(old_archive.begin(), old_archive.end());
  for (const bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "a second name" : "its own name");
    open(pak);
    const std::string other = dir / "other.pak";
    fs::remove(other);
    if (second_name) fs::create_hard_link(archive, other);
    commands::mark_entry(desk.state, desk.seams(), 1, second_name ? other : archive);
    desk.window.messages.clear();
    ASSERT_EQ(save(), save_outcome::saved) << (desk.window.messages.empty() ? "" : desk.window.messages[0]);
    EXPECT_EQ(read_file(archive), expected_after(pak, {{1, old_text}}));
    EXPECT_EQ(read_file(backup(second_name ? 2 : 1)), old_archive);
  }
}

// Devices, pipes and links of Windows: win32_files_test.cpp.
#ifndef _WIN32
// Anything but a regular file is refused before the question, naming the
// path and what it is, and the open never waits (a FIFO without a writer
// would hold an ordinary open forever). A vanished file stays a stale mark.
TEST_F(save_fixture, replacements_must_be_regular_files) {
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socket_path = dir / "sock";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    std::string path;
    std::string what;
  } cases[] = {
      {fifo, "a named pipe (FIFO)"},
      {"/dev/null", "a character device"},
      {dir.path(), "a directory"},
      {socket_path, "a socket"},
  };
  pak_builder pak;
  pak.add("a", "old a").add("dir/b", "old b");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    open(pak);
    desk.window.messages.clear();
    desk.window.questions.clear();
    commands::mark_entry(desk.state, desk.seams(), 1, c.path);
    EXPECT_EQ(save(), save_outcome::refused);
    EXPECT_TRUE(desk.window.questions.empty());
    ASSERT_EQ(desk.window.messages.size(), 1u);
    EXPECT_EQ(desk.window.messages[0], "The archive cannot be saved: the replacement of dir/b, " + c.path + ", is " +
                                           c.what + ", not a regular file.\nNothing was changed.");
    EXPECT_EQ(read_file(archive), pak.build());
    EXPECT_TRUE(desk.state.cat.is_marked(1));

    EXPECT_EQ(desk.fs.open_read(c.path), platform::no_file);
    if (c.path != dir.path()) {
      EXPECT_THROW(desk.fs.file_size(c.path), platform::platform_error);
    }
  }
  ::close(sock);
}

// Through a link (relative or absolute) the linked archive is rewritten, the
// link stays a link, the backup is a whole copy of the old archive, and the
// window keeps showing the path that was opened.
TEST_F(save_fixture, a_linked_archive_is_saved_where_it_lies) {
  for (const bool relative : {true, false}) {
    SCOPED_TRACE(relative ? "relative link" : "absolute link");
    pak_builder pak;
    pak.add("a", "old a").add("b", "old b");
    fs::create_directories(dir / "real");
    const std::string real = write_file(dir / "real/x.pak", pak.build());
    fs::remove(archive);
    fs::create_symlink(relative ? fs::path("real/x.pak") : fs::path(real), archive);
    ASSERT_TRUE(commands::load_archive(desk.state, archive, desk.seams()));
    mark(0, "new a");

    ASSERT_EQ(save(), save_outcome::saved);
    EXPECT_TRUE(fs::is_symlink(archive));
    EXPECT_EQ(read_file(real), expected_after(pak, {{0, "new a"}}));
    EXPECT_EQ(read_file(archive), expected_after(pak, {{0, "new a"}}));
    const std::string made = backup(relative ? 1 : 2);
    EXPECT_FALSE(fs::is_symlink(made));
    EXPECT_EQ(read_file(made), pak.build());
    EXPECT_FALSE(exists(real + ".Stowix"));
    EXPECT_EQ(desk.state.archive_path, archive);
    EXPECT_EQ(desk.window.status(), success(1));
  }
}

// The new archive takes the old one's permission bits, however unusual.
TEST_F(save_fixture, permissions_are_kept) {
  for (const mode_t mode : {0600, 0640, 0444, 0755}) {
    SCOPED_TRACE(mode);
    pak_builder pak;
    pak.add("a", "old a");
    open(pak);
    ASSERT_EQ(::chmod(archive.c_str(), mode), 0);
    mark(0, "new a");
    ASSERT_EQ(save(), save_outcome::saved);
    EXPECT_EQ(mode_of(archive), mode);
    ::chmod(archive.c_str(), 0644);
  }
}
#endif
