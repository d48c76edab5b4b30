#include "platform/registry.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "platform/platform_error.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

enum class lookup { missing, text, other };

lookup read_text(HKEY root, REGSAM view, const std::wstring& key, const std::wstring& value, std::string& text) {
  HKEY opened = nullptr;
  // Read-only: the key is never created.
  if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return lookup::missing;
  std::vector<BYTE> data;
  DWORD type = REG_NONE;
  LSTATUS status = ERROR_MORE_DATA;
  for (int attempt = 0; attempt < 8 && status == ERROR_MORE_DATA; ++attempt) {
    DWORD size = 0;
    status = ::RegQueryValueExW(opened, value.c_str(), nullptr, &type, nullptr, &size);
    if (status != ERROR_SUCCESS) break;
    data.assign(size + sizeof(wchar_t), 0);  // room for an end the value may lack
    status = ::RegQueryValueExW(opened, value.c_str(), nullptr, &type, data.data(), &size);
    data.resize(size);
  }
  ::RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return lookup::missing;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return lookup::other;
  // As stored, up to the first NUL; nothing expanded.
  std::wstring wide(data.size() / sizeof(wchar_t), L'\0');
  if (!wide.empty()) std::memcpy(wide.data(), data.data(), wide.size() * sizeof(wchar_t));
  wide.resize(wide.find(L'\0') == std::wstring::npos ? wide.size() : wide.find(L'\0'));
  text = narrow(wide);
  return lookup::text;
}

}  // namespace

std::string read_machine_string(const std::string& key, const std::string& value, const std::string& fallback) {
  const std::wstring wide_key = widen(key);
  const std::wstring wide_value = widen(value);
  std::string text;
  // The game installs as a 32-bit program: its key lives in the 32-bit view.
  lookup found = read_text(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, wide_key, wide_value, text);
#ifdef _WIN64
  // A 64-bit installation of it, in the view that a 64-bit program sees.
  if (found == lookup::missing) found = read_text(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, wide_key, wide_value, text);
#endif
  if (found == lookup::other) throw platform_error("Invalid data type for '" + value + "'");
  return found == lookup::text ? text : fallback;
}

}  // namespace platform
