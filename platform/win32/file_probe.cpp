/*
 * Opens a path for reading with every sharing mode, then reports whether it is a directory or an
 * empty regular file, or gives the system's error text when the open fails.
 */
#include "platform/file_probe.h"

#include <windows.h>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_files.h"

namespace platform {

file_probe probe_file(const std::string& native_path) {
  file_probe probe;
  // Backup semantics lets a directory open as a handle too.
  const HANDLE file = ::CreateFileW(system_path(native_path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    probe.error = system_error_text(::GetLastError());
    return probe;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // Devices and pipes leave both flags false.
  if (::GetFileType(file) == FILE_TYPE_DISK && ::GetFileInformationByHandle(file, &info)) {
    probe.directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    probe.empty_regular_file = !probe.directory && info.nFileSizeHigh == 0 && info.nFileSizeLow == 0;
  }
  ::CloseHandle(file);
  return probe;
}

}  // namespace platform
