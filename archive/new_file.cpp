/*
 * Makes a file without a name in the held directory and lets the caller fill it. It names the file
 * only if writing succeeded and the caller still wants it.
 */
#include "archive/new_file.h"

#include <string>

namespace archive {

new_file_result write_new_file(platform::files& fs, platform::held_directory& directory, std::string_view name,
                               const std::function<bool(platform::file_handle)>& write,
                               const std::function<bool()>& still_wanted,
                               std::optional<platform::file_identity>* identity) {
  const platform::file_handle file = fs.create_unnamed(directory);
  if (file == platform::no_file) return new_file_result::not_made;
  new_file_result result = new_file_result::not_made;
  if (!write(file)) {
    result = new_file_result::write_failed;
  } else if (still_wanted && !still_wanted()) {
    result = new_file_result::withdrawn;
  } else if (fs.name_unnamed(file, directory, std::string(name))) {
    result = new_file_result::named;
    if (identity) *identity = fs.identity_of(file);
  }
  fs.close(file);
  return result;
}

}  // namespace archive
