#include "platform/edit_folder.h"

#include <cstdlib>

namespace platform {

std::string edit_base_folder() {
  // A relative XDG_CACHE_HOME is invalid by the XDG rules and is ignored.
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/qel-stowix/edit";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/qel-stowix/edit";
  return {};
}

}  // namespace platform
