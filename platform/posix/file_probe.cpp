/*
 * Opens a native path read-only to tell whether it is a directory or an empty regular file, with
 * the system's error text on failure.
 */
#include "platform/file_probe.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

file_probe probe_file(const std::string& native_path) {
  file_probe probe;
  const int file = ::open(native_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    probe.error = std::strerror(errno);
    return probe;
  }
  struct stat info {};
  const bool known = ::fstat(file, &info) == 0;
  // errno is saved before close, which could overwrite it, so the message reports the fstat
  // failure.
  const int error = errno;
  ::close(file);
  if (!known) {
    probe.error = std::strerror(error);
    return probe;
  }
  probe.directory = S_ISDIR(info.st_mode);
  probe.empty_regular_file = S_ISREG(info.st_mode) && info.st_size == 0;
  return probe;
}

}  // namespace platform
