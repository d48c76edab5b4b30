/*
 * Sets the standard streams to binary mode and switches the console's output page to UTF-8,
 * restoring it at exit. It also tells real consoles apart from other handles, and writes raw bytes
 * straight to the output handle, turning Windows errors into errno values.
 */
#include "platform/console.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace platform {

namespace {
HANDLE handle_of(standard_stream stream) {
  return ::GetStdHandle(stream == standard_stream::input    ? STD_INPUT_HANDLE
                        : stream == standard_stream::output ? STD_OUTPUT_HANDLE
                                                            : STD_ERROR_HANDLE);
}

// Stays zero until prepare_standard_streams saves the page, and restore_output_page is registered
// only after a successful switch.
UINT original_output_page = 0;
void restore_output_page() { ::SetConsoleOutputCP(original_output_page); }
}  // namespace

bool is_terminal(standard_stream stream) {
  // _isatty() is true for NUL as well: a console is a character device that
  // answers console calls.
  const HANDLE handle = handle_of(stream);
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) == FILE_TYPE_CHAR &&
         ::GetConsoleMode(handle, &mode) != 0;
}

void prepare_standard_streams() {
  // Output as on every other system: LF line ends, binary data unchanged.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Only a real console has an output page to switch; redirected output passes through unchanged.
  if (is_terminal(standard_stream::output) || is_terminal(standard_stream::error)) {
    original_output_page = ::GetConsoleOutputCP();
    if (original_output_page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) std::atexit(restore_output_page);
  }
}

bool write_standard_output(const char* data, long long count) {
  // Flushes stdio's buffer first, so text already printed comes out before these bytes.
  std::fflush(stdout);
  const HANDLE out = handle_of(standard_stream::output);
  while (count > 0) {
    // Each call writes at most 1 GiB, so 3 GiB goes out in three calls.
    const DWORD want = count > (1 << 30) ? DWORD{1 << 30} : static_cast<DWORD>(count);
    DWORD put = 0;
    // A write that puts nothing counts as a failure, so the loop cannot spin forever.
    if (!::WriteFile(out, data, want, &put, nullptr) || put == 0) {
      const DWORD error = ::GetLastError();
      errno = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL             ? ENOSPC
              : error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA                  ? EPIPE
              : error == ERROR_INVALID_HANDLE || error == ERROR_ACCESS_DENIED         ? EBADF
                                                                                      : EIO;
      return false;
    }
    data += put;
    count -= put;
  }
  return true;
}

}  // namespace platform
