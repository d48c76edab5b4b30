// What a save promises beyond writing the right bytes: one save of an
// archive at a time, only regular files as replacements, a linked archive
// rewritten where it lies, and the archive's permissions kept.
#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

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
    ASSERT_TRUE(archive::load_archive(desk.state, archive, desk.seams()));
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
