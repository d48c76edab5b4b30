#include "platform/fresh_file.h"

#include <cstdio>
#include <random>

namespace platform {

fresh_file create_fresh_file(files& fs, const std::string& directory, std::string_view prefix,
                             std::string_view suffix) {
  static std::mt19937_64 generator{std::random_device{}()};
  constexpr int attempts = 8;
  fresh_file made;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    std::string path = directory;
    path.append(prefix).append(digits).append(suffix);
    // Between the file's making and its guard, an interrupt waits.
    const interrupts_deferred until_guarded;
    const file_handle handle = fs.create_new(path);
    if (handle == no_file) continue;
    made.guard = std::make_unique<remove_on_interrupt>(fs, path);
    made.path = std::move(path);
    made.handle = handle;
    return made;
  }
  return made;
}

}  // namespace platform
