#include "app/cli/mod_set_files.h"

#include "app/cli/cli_support.h"

namespace cli {

read_set read_mod_set(platform::files& fs, const std::string& path) {
  read_set result;
  auto read = commands::read_mod_set_file(fs, path);
  if (const auto* error = std::get_if<commands::mod_set_file_error>(&read)) {
    complain(error->subject, error->reason);
    result.outcome = error->bad_line ? set_reading::bad_line : set_reading::unusable_file;
    return result;
  }
  result.lines = std::move(std::get<std::vector<commands::mod_set_line>>(read));
  return result;
}

bool write_mod_set(platform::files& fs, const std::string& path, const std::vector<commands::mod_set_line>& lines) {
  const auto failure = commands::write_mod_set_file(fs, path, lines);
  if (failure) complain(path, *failure);
  return !failure;
}

}  // namespace cli
