// Block sharing on Linux: a clone of a file range (FICLONERANGE) either shares
// every block of the range or fails and changes nothing that a copy over the
// same range would not write again. It never falls back to copying the bytes
// itself, so the caller knows which of the two happened.
#include <cerrno>
#include <sys/ioctl.h>
#include <sys/statvfs.h>

#ifdef __linux__
#include <linux/fs.h>
#endif

#include "platform/posix/posix_files.h"

namespace platform {

std::int64_t posix_files::share_unit(file_handle from, file_handle to) {
  (void)from;
#ifdef FICLONERANGE
  // A clone range must begin and end on the file system's blocks. A file
  // system that cannot clone says so at the first try.
  struct statvfs info {};
  if (::fstatvfs(static_cast<int>(to), &info) != 0) return fail(), 0;
  const auto unit = static_cast<std::int64_t>(info.f_bsize);
  const bool power_of_two = unit > 0 && (unit & (unit - 1)) == 0;
  return power_of_two ? unit : 0;
#else
  (void)to;
  return 0;
#endif
}

bool posix_files::share_range(file_handle from, std::int64_t from_offset, file_handle to, std::int64_t to_offset,
                              std::int64_t count) {
#ifdef FICLONERANGE
  if (from_offset < 0 || to_offset < 0 || count <= 0) return fail_with(EINVAL);
  file_clone_range range{};
  range.src_fd = static_cast<__s64>(from);
  range.src_offset = static_cast<__u64>(from_offset);
  range.src_length = static_cast<__u64>(count);
  range.dest_offset = static_cast<__u64>(to_offset);
  for (;;) {
    if (::ioctl(static_cast<int>(to), FICLONERANGE, &range) == 0) return true;
    if (errno != EINTR) return fail();
  }
#else
  (void)from, (void)from_offset, (void)to, (void)to_offset, (void)count;
  return fail_with(EOPNOTSUPP);
#endif
}

}  // namespace platform
