#pragma once
// Mod sets as files of the command line: what cannot be read or written is
// said on standard error.
#include <optional>
#include <string>
#include <vector>

#include "commands/mod_set_files.h"
#include "platform/files.h"

namespace cli {

enum class set_reading { read, unusable_file, bad_line };

struct read_set {
  set_reading outcome = set_reading::read;
  std::vector<commands::mod_set_line> lines;  // `file` as a path from here
};

// Says on standard error what is wrong: the file (missing, not a regular
// file) or the first line that cannot be read, by its number.
read_set read_mod_set(platform::files& fs, const std::string& path);

// False after saying what failed.
bool write_mod_set(platform::files& fs, const std::string& path, const std::vector<commands::mod_set_line>& lines);

}  // namespace cli
