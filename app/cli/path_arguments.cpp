#include "app/cli/path_arguments.h"

#include <cctype>

namespace cli {

std::string as_native_argument([[maybe_unused]] std::string& path) {
#ifndef _WIN32
  if (path.find('\\') != std::string::npos)
    return "'" + path + "': a path with a backslash cannot be used (it would be read as a directory separator)";
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) != 0)
    path.insert(0, "./");
#endif
  return {};
}

}  // namespace cli
