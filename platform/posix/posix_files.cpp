/*
 * Implements the files interface with POSIX calls. Each path-taking method first turns the
 * program-form path into a native one through the Wine prefix, then makes one system call or a
 * short loop of them. Failures go through fail(), which stores errno in last_errno_ so that
 * last_error() can describe the latest one. That field belongs to the instance, which is why
 * for_another_thread hands a thread its own object. File handles are plain descriptors, and a save
 * lock is an flock held until the lock object is destroyed.
 */
#include "platform/posix/posix_files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "platform/platform_error.h"
#include "platform/native_paths.h"
#include "platform/posix/wine_prefix.h"

namespace platform {

namespace {
// The largest buffer copy_range allocates when the kernel cannot copy: 1 << 20 is 1,048,576 bytes,
// so a 3 MiB remainder takes three read and write rounds.
constexpr std::int64_t fallback_piece = 1 << 20;

// Opens a regular file for reading. O_NONBLOCK keeps a FIFO without a writer
// (or a device) from holding the open; such a file is refused right after.
int open_regular(const std::string& native) {
  const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat info {};
  // If fstat fails, info stays zeroed and the error becomes EINVAL. A directory gives EISDIR, and
  // any other kind that is not regular gives EINVAL.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    // errno is set after close so that the caller's fail() records the refusal, not whatever close
    // leaves behind.
    errno = error;
    return -1;
  }
  // Reads of a regular file never wait anyway; clear the flag all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Device and inode together name one file. lock_for_save uses this to check that a name still
// leads to the file it locked.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::int64_t nanoseconds(const struct timespec& time) {
  // Seconds and nanoseconds are folded into one count: 2 s and 5 ns give 2,000,000,005.
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

file_stamp stamp_from(const struct stat& info) {
  // Identity (device, inode), size, modification time and status-change time, in the order
  // file_stamp takes them.
  return {{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
          static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// An exclusive flock on each file the save holds. flock belongs to the open
// file description, so two saves in one process exclude each other as well.
class posix_save_lock : public save_lock {
 public:
  // Takes ownership of the descriptor whose lock lock_for_save obtained.
  explicit posix_save_lock(int fd) { held_.push_back(fd); }
  ~posix_save_lock() override {
    // Closing a descriptor releases its flock, so every file covered is unlocked when the lock
    // object goes away.
    for (const int fd : held_) ::close(fd);
  }
  posix_save_lock(const posix_save_lock&) = delete;
  posix_save_lock& operator=(const posix_save_lock&) = delete;

  // Adds another file to the same lock. O_NOFOLLOW refuses a link as the last component, and
  // LOCK_NB makes a file locked elsewhere fail at once rather than wait, with errno kept for the
  // caller.
  bool cover(const std::string& new_archive) override {
    const int fd = ::open(native_from_program_path(new_archive, wine_prefix()).c_str(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      return false;
    }
    held_.push_back(fd);
    return true;
  }

 private:
  std::vector<int> held_;
};
}  // namespace

// Stores the current errno for last_error and returns false, so callers can write "return fail(),
// -1" or "ok || fail()".
bool posix_files::fail() {
  last_errno_ = errno;
  return false;
}

// Used for refusals found before any system call is made, such as a name with more than one
// component.
bool posix_files::fail_with(int error) {
  errno = error;
  return fail();
}

std::string posix_files::native_path(const std::string& path) const {
  return native_from_program_path(path, wine_prefix());
}

file_handle posix_files::open_read(const std::string& path) {
  const int fd = open_regular(native_path(path));
  if (fd < 0) fail();
  // no_file marks failure, and last_errno_ holds the reason.
  return fd < 0 ? no_file : fd;
}

file_handle posix_files::create(const std::string& path) {
  // O_TRUNC empties an existing file. The 0666 mode is reduced by the process umask.
  const int fd = ::open(native_path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail();
  return fd < 0 ? no_file : fd;
}

file_handle posix_files::create_new(const std::string& path) {
  // O_EXCL with O_CREAT refuses any existing name, a dangling link included.
  const int fd =
      ::open(native_path(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) fail();
  return fd < 0 ? no_file : fd;
}

// Returns a separate instance so that each thread records its own last error.
std::unique_ptr<files> posix_files::for_another_thread() {
#ifdef O_TMPFILE
  return std::make_unique<posix_files>();
#else
  return nullptr;  // without unnamed files, extraction stays on one thread
#endif
}

// Keeps reading the remainder until count bytes are in. An interrupted read is repeated, and end
// of file ends the loop, so a result below count means the file ran out.
std::int64_t posix_files::read(file_handle file, void* buffer, std::int64_t count) {
  auto* out = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(file, out + done, static_cast<size_t>(count - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(), -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Same loop as read: keeps writing the remainder until count bytes are out. A zero-byte write
// stops the loop and returns the short count.
std::int64_t posix_files::write(file_handle file, const void* buffer, std::int64_t count) {
  const auto* in = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(file, in + done, static_cast<size_t>(count - done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return fail(), -1;
    if (put == 0) break;
    done += put;
  }
  return done;
}

std::int64_t posix_files::seek(file_handle file, std::int64_t offset, seek_from origin) {
  // Maps seek_from onto SEEK_SET, SEEK_CUR or SEEK_END. The result is the new offset counted from
  // the start.
  const off_t result = ::lseek(file, static_cast<off_t>(offset), origin == seek_from::start ? SEEK_SET : origin == seek_from::current ? SEEK_CUR : SEEK_END);
  if (result < 0) return fail(), -1;
  return result;
}

// Copies count bytes from the current offsets of both descriptors. It tries first inside the
// kernel with copy_file_range and, if that is refused on its first try, copies through a buffer in
// memory.
std::int64_t posix_files::copy_range(file_handle from, file_handle to, std::int64_t count) {
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(count - done), 0);
    if (moved < 0 && errno == EINTR) continue;
    // These errors mean the kernel cannot copy between these two files. The copy switches to
    // memory only before any byte has moved. After that, the same errors are reported as failures.
    if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) && done == 0)
      break;  // not possible here: copy through memory below
    if (moved < 0) return fail(), -1;
    // Zero means the source has ended, so the short count is returned.
    if (moved == 0) return done;
    done += moved;
  }
  if (done == count) return done;

  // The buffer is never larger than needed: copying 300 bytes allocates 300, while copying 5 MiB
  // allocates 1 MiB and loops five times.
  const auto piece = std::min<std::int64_t>(count - done, fallback_piece);
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(piece)]);
  // new (std::nothrow) yields null instead of throwing, and ENOMEM is recorded as the reason.
  if (!buffer) return errno = ENOMEM, fail(), -1;
  while (done < count) {
    const auto want = std::min<std::int64_t>(count - done, piece);
    const auto got = read(from, buffer.get(), want);
    // read and write have already recorded their error.
    if (got < 0) return -1;
    if (got == 0) break;
    const auto put = write(to, buffer.get(), got);
    if (put < 0) return -1;
    done += put;
    // A short write means the destination takes no more. done counts only the bytes actually
    // written.
    if (put < got) break;
  }
  return done;
}

// fsync returns only once the file's data and metadata have reached the device.
bool posix_files::sync(file_handle file) { return ::fsync(file) == 0 || fail(); }

void posix_files::close(file_handle file) {
  if (file != no_file) ::close(file);
}

std::int64_t posix_files::size_of(file_handle file) {
  struct stat info {};
  if (::fstat(file, &info) != 0) return fail(), -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool posix_files::copy_permissions(file_handle from, file_handle to) {
  struct stat info {};
  if (::fstat(from, &info) != 0) return fail();
  // Owner first: a change of owner clears the set-user-ID and set-group-ID bits.
  if (::geteuid() == 0 && ::fchown(to, info.st_uid, info.st_gid) != 0) return fail();
  // 07777 keeps the permission bits plus the set-user-ID, set-group-ID and sticky bits, and drops
  // the file-type bits.
  return ::fchmod(to, info.st_mode & 07777) == 0 || fail();
}

// stat follows links, so a link to a file counts and a dangling link does not. Any kind other than
// a directory counts, a FIFO included.
bool posix_files::file_exists(const std::string& path) {
  struct stat info {};
  return ::stat(native_path(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool posix_files::directory_exists(const std::string& path) {
  struct stat info {};
  return ::stat(native_path(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Trailing slashes are dropped ("/a/b/" becomes "/a/b"), but "/" stays. The stat at the end
// confirms a directory stands there, because mkdir also reports EEXIST for a file of that name.
bool posix_files::create_directories(const std::string& path) {
  std::string native = native_path(path);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  // Mostly the parent exists: one mkdir makes the directory. Where it does
  // not, go up to the first directory that exists and make the rest from there.
  std::vector<std::size_t> missing_ends;  // ends of the missing directories, deepest first
  // Example: "/a/b/c" with only "/a" present. mkdir of "/a/b/c" and then "/a/b" hits ENOENT,
  // recording ends 6 and 4. "/a" gives EEXIST and stops the climb. "/a/b" is then made, followed
  // by "/a/b/c".
  for (std::size_t end = native.size(); end > 0;) {
    if (::mkdir(native.substr(0, end).c_str(), 0777) == 0 || errno == EEXIST) break;
    if (errno != ENOENT) return fail();
    missing_ends.push_back(end);
    const std::size_t slash = native.rfind('/', end - 1);
    // The climb ends at a relative path with no slash left, or at a slash at index 0, which is the
    // root.
    if (slash == std::string::npos || slash == 0) break;
    end = slash;
  }
  // Goes shallowest first. EEXIST counts as success, so a directory made meanwhile by anyone does
  // not fail the call.
  for (auto end = missing_ends.rbegin(); end != missing_ends.rend(); ++end)
    if (::mkdir(native.substr(0, *end).c_str(), 0777) != 0 && errno != EEXIST) return fail();
  struct stat info {};
  return (::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) || fail();
}

// Returns nullopt for a missing name or a directory. A name that exists but cannot be opened as a
// regular file, such as a FIFO or an unreadable file, throws platform_error instead.
std::optional<std::int64_t> posix_files::file_size(const std::string& path) {
  const std::string native = native_path(path);
  struct stat info {};
  if (::stat(native.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
  const int fd = open_regular(native);
  if (fd < 0) throw platform_error("Cannot open file " + path);
  struct stat opened {};
  const int rc = ::fstat(fd, &opened);
  ::close(fd);
  if (rc != 0) throw platform_error("Cannot open file " + path);
  return static_cast<std::int64_t>(opened.st_size);
}

// stat follows links, so a link reports the kind of what it leads to, and a dangling link is
// missing.
file_kind posix_files::kind_of(const std::string& path) {
  struct stat info {};
  if (::stat(native_path(path).c_str(), &info) != 0) return file_kind::missing;
  if (S_ISREG(info.st_mode)) return file_kind::regular;
  if (S_ISDIR(info.st_mode)) return file_kind::directory;
  if (S_ISFIFO(info.st_mode)) return file_kind::fifo;
  if (S_ISCHR(info.st_mode)) return file_kind::character_device;
  if (S_ISBLK(info.st_mode)) return file_kind::block_device;
  if (S_ISSOCK(info.st_mode)) return file_kind::socket;
  return file_kind::other;
}

// lstat examines the last component itself rather than what it leads to.
bool posix_files::is_link(const std::string& path) {
  struct stat info {};
  return ::lstat(native_path(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::string posix_files::link_target(const std::string& path) {
  const std::string native = native_path(path);
  // Linked directories on the way need nothing: names made beside the file
  // land in the real directory all the same. Only a link as the last
  // component would be replaced by a rename.
  struct stat info {};
  if (::lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  // realpath resolves every link and relative step, and program_form_of_native turns the result
  // back into program form. If realpath fails, the path comes back unchanged.
  return ::realpath(native.c_str(), resolved) == nullptr ? path : program_form_of_native(resolved);
}

save_lock_result posix_files::lock_for_save(const std::string& path) {
  const std::string native = native_path(path);
  // A save that ends meanwhile may put a new file under the name: the lock
  // must be on the file that the name holds once it is taken.
  constexpr int attempts = 16;
  // Each round opens, locks, then compares the locked file with the one the name holds now. A
  // mismatch drops the lock and tries again, up to 16 rounds.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const int fd = open_regular(native);
    if (fd < 0) return fail(), save_lock_result{};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      // EWOULDBLOCK from LOCK_NB means another open file description holds the lock, whether in
      // this process or another.
      if (error == EWOULDBLOCK) return {nullptr, lock_status::busy};
      errno = error;
      return fail(), save_lock_result{};
    }
    struct stat held {}, named {};
    // If fstat or stat fails, the round counts as a mismatch and is retried.
    if (::fstat(fd, &held) == 0 && ::stat(native.c_str(), &named) == 0 && same_file(held, named))
      return {std::make_unique<posix_save_lock>(fd), lock_status::held};
    ::close(fd);
  }
  // If the name kept changing through every attempt, the result is reported like a lock held
  // elsewhere.
  return {nullptr, lock_status::busy};
}

bool posix_files::rename_replace(const std::string& from, const std::string& to) {
  // rename replaces an existing "to" in one step. Both names must be on the same filesystem.
  return ::rename(native_path(from).c_str(), native_path(to).c_str()) == 0 || fail();
}

bool posix_files::link_new(const std::string& existing, const std::string& new_name) {
  // AT_SYMLINK_FOLLOW links the file that a link at "existing" leads to, not the link itself.
  // linkat fails with EEXIST if new_name already exists.
  return ::linkat(AT_FDCWD, native_path(existing).c_str(), AT_FDCWD, native_path(new_name).c_str(),
                  AT_SYMLINK_FOLLOW) == 0 ||
         fail();
}

bool posix_files::remove_file(const std::string& path) {
  return ::unlink(native_path(path).c_str()) == 0 || fail();
}

// fsync on the directory's descriptor makes its entries durable, such as a rename or a newly
// linked name.
bool posix_files::sync_directory(const std::string& directory) {
  const int fd = ::open(native_path(directory).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail();
  const bool ok = ::fsync(fd) == 0 || fail();
  ::close(fd);
  return ok;
}

std::optional<file_stamp> posix_files::stamp_of(file_handle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return fail(), std::nullopt;
  return stamp_from(info);
}

std::optional<file_stamp> posix_files::stamp_of_name(const std::string& path, follow_links links) {
  struct stat info {};
  const std::string native = native_path(path);
  // With follow_links::no, lstat reports on a link itself.
  const int rc = links == follow_links::yes ? ::stat(native.c_str(), &info) : ::lstat(native.c_str(), &info);
  if (rc != 0) return fail(), std::nullopt;
  return stamp_from(info);
}

// Returns strerror's text for the last recorded errno, or an empty string before any failure.
std::string posix_files::last_error() const { return last_errno_ == 0 ? std::string() : std::strerror(last_errno_); }

// A single shared instance, built on first use. The language guarantees this initialization
// happens once, even across threads.
files& system_files() {
  static posix_files instance;
  return instance;
}

}  // namespace platform
