/*
 * Maps program-form Windows paths onto the Unix file system of a Wine prefix.
 */
#include "platform/posix/wine_prefix.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/native_paths.h"

namespace platform {

std::string wine_prefix() {
  // An empty WINEPREFIX counts as unset. With HOME unset as well, the result is "/.wine".
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && prefix[0] != '\0') return prefix;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.wine";
}

std::string native_from_program_path(const std::string& path, const std::string& prefix) {
  // Backslashes separate; a marked one (see native_paths.h) is a name's own.
  std::string native;
  native.reserve(path.size());
  for (std::size_t k = 0; k < path.size(); ++k) {
    const char c = path[k];
    // A path_mark followed by marked_backslash or by another path_mark yields that character
    // literally and consumes both. A lone path_mark is kept as it is.
    if (c == path_mark && k + 1 < path.size() && (path[k + 1] == marked_backslash || path[k + 1] == path_mark)) {
      native += path[++k] == marked_backslash ? '\\' : path_mark;
    } else {
      native += c == '\\' ? '/' : c;
    }
  }
  const bool has_drive = native.size() >= 2 && native[1] == ':' &&
                         std::isalpha(static_cast<unsigned char>(native[0])) != 0;
  if (!has_drive) return native;

  const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(native[0])));
  std::string rest = native.substr(2);
  // "C:games" gives "/games", so that prefix and rest join with a single slash.
  if (!rest.empty() && rest.front() != '/') rest.insert(rest.begin(), '/');

  const std::string device = prefix + "/dosdevices/" + drive + ":";
  std::error_code ignored;
  // "C:\games\x.pak" gives <prefix>/dosdevices/c:/games/x.pak when that device entry exists, and
  // otherwise <prefix>/drive_c/games/x.pak.
  if (std::filesystem::exists(device, ignored)) return device + rest;
  if (drive == 'c') return prefix + "/drive_c" + rest;
  return device + rest;  // no such drive: the path names nothing, and opening it fails
}

}  // namespace platform
