/*
 * Finds the running program file's path and hands documents to the shell's open verb.
 */
#include "platform/win32/shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace platform {

std::string program_file() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the path was cut short, so the buffer doubles (260,
    // then 520) and the call repeats.
    if (length < path.size()) {
      path.resize(length);
      return narrow(path);
    }
    path.resize(path.size() * 2);
  }
}

bool shell_open(void* owner, const std::string& path) {
  const HINSTANCE result =
      ::ShellExecuteW(static_cast<HWND>(owner), L"open", widen(path).c_str(), nullptr, nullptr, SW_SHOW);
  return reinterpret_cast<INT_PTR>(result) > 32;  // the documented test of success
}

}  // namespace platform
