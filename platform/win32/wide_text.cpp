#include "platform/win32/wide_text.h"

#include <windows.h>

namespace platform {

std::wstring widen(std::string_view text) {
  // The conversion call treats zero-length input as an error, so empty text returns at once.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
  return wide;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string narrow_text(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow_text.data(), bytes, nullptr, nullptr);
  return narrow_text;
}



std::wstring system_path(std::string_view path) {
  std::wstring wide = widen(path);
  constexpr std::size_t plain_limit = MAX_PATH - 12;  // what CreateDirectoryW takes
  if (wide.size() < plain_limit || wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
  std::wstring full(wide.size() + MAX_PATH, L'\0');
  const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return wide;
  full.resize(length);
  // A drive path such as C:\a\b becomes \\?\C:\a\b.
  if (full.size() >= 3 && full[1] == L':') return L"\\\\?\\" + full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return wide;
}

}  // namespace platform
