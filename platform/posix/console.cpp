/*
 * Standard-stream helpers on POSIX: terminal detection by isatty, nothing to prepare, and a write
 * of every byte to standard output.
 */
#include "platform/console.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

bool is_terminal(standard_stream stream) {
  const int fd = stream == standard_stream::input ? STDIN_FILENO
                 : stream == standard_stream::output ? STDOUT_FILENO
                                                     : STDERR_FILENO;
  return ::isatty(fd) != 0;
}

void prepare_standard_streams() {}

bool write_standard_output(const char* data, long long count) {
  // The loop is needed because write may take fewer bytes than asked. A signal interruption
  // retries, while an error or a zero-byte write fails.
  while (count > 0) {
    const ssize_t put = ::write(STDOUT_FILENO, data, static_cast<std::size_t>(count));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    count -= put;
  }
  return true;
}

}  // namespace platform
