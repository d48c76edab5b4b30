#pragma once
// Mod sets as files of the command line: read with each replacement's path
// made usable from here, and written whole or not at all.
#include <optional>
#include <string>
#include <vector>

#include "commands/mod_set.h"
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

// `file` of each line as the set at `path` holds it: relative to the set's folder where it can be.
std::string file_as_set_holds_it(const std::string& set_path, const std::string& file);

// Writes the set through a new file beside it that then takes its name; an
// existing set is replaced whole or stays. False after saying what failed.
bool write_mod_set(platform::files& fs, const std::string& path, const std::vector<commands::mod_set_line>& lines);

}  // namespace cli
