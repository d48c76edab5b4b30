// Directories held by descriptor, and names made beneath them: every call
// works relative to a descriptor and follows no link, so a directory that
// another process renames or replaces by a link cannot carry a write
// elsewhere.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/openat2.h>
#endif

#include "platform/posix/posix_files.h"

namespace platform {

namespace {

class posix_directory : public held_directory {
 public:
  explicit posix_directory(int fd) : fd_(fd) {}
  ~posix_directory() override { ::close(fd_); }
  posix_directory(const posix_directory&) = delete;
  posix_directory& operator=(const posix_directory&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

int fd_of(const held_directory& directory) { return static_cast<const posix_directory&>(directory).fd(); }

file_identity identity_from(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// One name in a directory: anything else could step out of it.
bool single_component(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Opens the directory `name` in `parent` without following a link at it:
// openat2 refuses links and anything that leaves `parent` at the kernel's
// own resolution; where the kernel has no openat2, O_NOFOLLOW does the same
// for one component. -1 with errno on failure (ELOOP for a link).
int open_directory_beneath(int parent, const std::string& name) {
  constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#if defined(__linux__) && defined(SYS_openat2)
  static std::atomic<bool> kernel_has_openat2{true};
  if (kernel_has_openat2.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = flags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    for (;;) {
      const long fd = ::syscall(SYS_openat2, parent, name.c_str(), &how, sizeof how);
      if (fd >= 0) return static_cast<int>(fd);
      if (errno == EINTR || errno == EAGAIN) continue;
      if (errno != ENOSYS) return -1;
      kernel_has_openat2.store(false, std::memory_order_relaxed);
      break;
    }
  }
#endif
  return ::openat(parent, name.c_str(), flags);
}

std::unique_ptr<posix_directory> held_from(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  auto held = std::make_unique<posix_directory>(fd);
  held->identity = identity_from(info);
  return held;
}

}  // namespace

bool same_file_name(std::string_view a, std::string_view b) { return a == b; }

std::size_t open_files_allowed() {
  static const std::size_t allowed = [] {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::size_t{256};
    // Nothing here uses select(), which cannot take descriptors above 1023.
    constexpr rlim_t enough = 1 << 16;
    const rlim_t wanted = limit.rlim_max == RLIM_INFINITY ? enough : std::min(limit.rlim_max, enough);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
      struct rlimit raised = limit;
      raised.rlim_cur = wanted;
      if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return static_cast<std::size_t>(limit.rlim_cur == RLIM_INFINITY ? enough : limit.rlim_cur);
  }();
  return allowed;
}

std::unique_ptr<held_directory> posix_files::hold_directory(const std::string& path, bool create) {
  if (create && !create_directories(path)) return nullptr;
  const int fd = ::open(native_path(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(), nullptr;
  auto held = held_from(fd);
  if (!held) fail();
  return held;
}

held_child posix_files::hold_beneath(held_directory& parent, const std::string& name, bool create) {
  if (!single_component(name)) return fail_with(EINVAL), held_child{};
  held_child child;
  if (create) {
    // mkdirat follows no link at the name: a link there makes it fail with EEXIST.
    if (::mkdirat(fd_of(parent), name.c_str(), 0777) == 0)
      child.made = true;
    else if (errno != EEXIST)
      return fail(), held_child{};
  }
  const int fd = open_directory_beneath(fd_of(parent), name);
  if (fd < 0) {
    const int error = errno;
    struct stat info {};
    if ((error == ELOOP || error == ENOTDIR || error == EXDEV) &&
        ::fstatat(fd_of(parent), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      child.status = S_ISLNK(info.st_mode) ? hold_status::link : hold_status::not_directory;
      fail_with(error);
      return child;
    }
    if (error == ENOENT && !create) child.status = hold_status::missing;
    fail_with(error);
    return child;
  }
  auto held = held_from(fd);
  if (!held) return fail(), held_child{};
  child.directory = std::move(held);
  child.status = hold_status::held;
  return child;
}

bool posix_files::still_holds(held_directory& parent, const std::string& name, const held_directory& child) {
  struct stat info {};
  return ::fstatat(fd_of(parent), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode) &&
         identity_from(info) == child.identity;
}

name_look posix_files::look_in(held_directory& directory, const std::string& name) {
  struct stat info {};
  if (!single_component(name) || ::fstatat(fd_of(directory), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    // Anything but a missing name shows again, with its reason, when it is written.
    return {};
  }
  name_look look;
  look.identity = identity_from(info);
  if (S_ISLNK(info.st_mode)) {
    look.kind = file_kind::other;
    look.link = true;
  } else {
    look.kind = S_ISREG(info.st_mode)    ? file_kind::regular
                : S_ISDIR(info.st_mode)  ? file_kind::directory
                : S_ISFIFO(info.st_mode) ? file_kind::fifo
                : S_ISCHR(info.st_mode)  ? file_kind::character_device
                : S_ISBLK(info.st_mode)  ? file_kind::block_device
                : S_ISSOCK(info.st_mode) ? file_kind::socket
                                         : file_kind::other;
  }
  return look;
}

file_handle posix_files::create_unnamed(held_directory& directory) {
#ifdef O_TMPFILE
  const int fd = ::openat(fd_of(directory), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return fail(), no_file;
  return fd;
#else
  (void)directory;
  return no_file;
#endif
}

bool posix_files::name_unnamed(file_handle file, held_directory& directory, const std::string& name) {
  if (!single_component(name)) return fail_with(EINVAL);
  // linkat never replaces a name and follows no link at it. Linking the file
  // itself needs a privilege (AT_EMPTY_PATH); any user may link it through
  // /proc, at the cost of a longer lookup. Once refused, always /proc.
  static std::atomic<bool> privileged{true};
  const int into = fd_of(directory);
  if (privileged.load(std::memory_order_relaxed)) {
    if (::linkat(static_cast<int>(file), "", into, name.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EPERM && errno != ENOENT && errno != EINVAL) return fail();
    privileged.store(false, std::memory_order_relaxed);
  }
  const std::string proc_path = "/proc/self/fd/" + std::to_string(file);
  return ::linkat(AT_FDCWD, proc_path.c_str(), into, name.c_str(), AT_SYMLINK_FOLLOW) == 0 || fail();
}

file_handle posix_files::create_new_in(held_directory& directory, const std::string& name) {
  if (!single_component(name)) return fail_with(EINVAL), no_file;
  const int fd =
      ::openat(fd_of(directory), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return fail(), no_file;
  return fd;
}

bool posix_files::rename_in(held_directory& directory, const std::string& from, const std::string& to) {
  if (!single_component(from) || !single_component(to)) return fail_with(EINVAL);
  return ::renameat(fd_of(directory), from.c_str(), fd_of(directory), to.c_str()) == 0 || fail();
}

bool posix_files::remove_in(held_directory& directory, const std::string& name) {
  if (!single_component(name)) return fail_with(EINVAL);
  return ::unlinkat(fd_of(directory), name.c_str(), 0) == 0 || fail();
}

std::optional<file_identity> posix_files::identity_of(file_handle file) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return fail(), std::nullopt;
  return identity_from(info);
}

std::optional<file_identity> posix_files::identity_at(const std::string& path) {
  struct stat info {};
  if (::stat(native_path(path).c_str(), &info) != 0) return fail(), std::nullopt;
  return identity_from(info);
}

}  // namespace platform
