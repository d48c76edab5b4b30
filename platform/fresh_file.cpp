/*
 * Makes a file under a randomly numbered name by exclusive creation, either by path or inside a
 * held directory, and arms an interrupt guard on it before returning. Both public calls share one
 * loop and differ only in the call that makes the file.
 */
#include "platform/fresh_file.h"

#include <cstdio>
#include <functional>
#include <mutex>
#include <random>

namespace platform {

namespace {

// "<prefix><16 hex digits><suffix>" names until `make` takes one.
fresh_file make_fresh(files& fs, const std::string& directory, std::string_view prefix, std::string_view suffix,
                      const std::function<file_handle(const std::string& path, const std::string& name)>& make) {
  // One generator for the whole process, seeded once from random_device; every call and every
  // thread draws from it, hence the mutex.
  static std::mt19937_64 generator{std::random_device{}()};
  static std::mutex generator_guard;  // writer threads make names too
  constexpr int attempts = 8;
  fresh_file made;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    char digits[17];
    {
      const std::lock_guard<std::mutex> lock(generator_guard);
      // Each draw of 64 bits prints as exactly 16 lowercase hex digits, and the 17-byte buffer
      // also holds the terminating zero.
      std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(generator()));
    }
    std::string name(prefix);
    name.append(digits).append(suffix);
    std::string path = directory + name;
    // Between the file's making and its guard, an interrupt waits.
    const interrupts_deferred until_guarded;
    const file_handle handle = make(path, name);
    // A taken name or any other failure moves on to a new name; after eight tries, made comes back
    // with handle no_file and an empty path.
    if (handle == no_file) continue;
    made.guard = std::make_unique<remove_on_interrupt>(fs, path);
    made.path = std::move(path);
    made.name = std::move(name);
    made.handle = handle;
    return made;
  }
  return made;
}

}  // namespace

fresh_file create_fresh_file(files& fs, const std::string& directory, std::string_view prefix,
                             std::string_view suffix) {
  return make_fresh(fs, directory, prefix, suffix,
                    [&](const std::string& path, const std::string&) { return fs.create_new(path); });
}

fresh_file create_fresh_file_in(files& fs, held_directory& directory, const std::string& directory_text,
                                std::string_view prefix, std::string_view suffix) {
  return make_fresh(fs, directory_text, prefix, suffix,
                    [&](const std::string&, const std::string& name) { return fs.create_new_in(directory, name); });
}

}  // namespace platform
