#include "app/cli/path_arguments.h"

#include <cctype>

#include "platform/native_paths.h"

namespace cli {

std::string as_native_argument([[maybe_unused]] std::string& path) {
#ifndef _WIN32
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])) != 0)
    path.insert(0, "./");
  path = platform::program_form_of_native(path);
#endif
  return {};
}

}  // namespace cli
