#pragma once
// Mod sets as files: read with each replacement's path made usable from
// here, written whole or not at all, and compared with the open archive.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "archive/catalogue.h"
#include "commands/mod_set.h"
#include "platform/files.h"

namespace commands {

// Why a set could not be read: the file (missing, not a regular file,
// unreadable), or its first line that cannot be read.
struct mod_set_file_error {
  std::string subject;  // the set's path, with ":LINE" for a bad line
  std::string reason;
  bool bad_line = false;
};

// The set's lines, `file` of each as a path from here.
std::variant<std::vector<mod_set_line>, mod_set_file_error> read_mod_set_file(platform::files& fs,
                                                                              const std::string& path);

// `file` as the set at `set_path` holds it: relative to the set's folder where it can be.
std::string file_as_set_holds_it(const std::string& set_path, const std::string& file);

// Writes the set through a new file beside it that then takes its name; an
// existing set is replaced whole or stays. What failed, or nullopt.
std::optional<std::string> write_mod_set_file(platform::files& fs, const std::string& path,
                                              const std::vector<mod_set_line>& lines);

// The lines of a set of the session's marks: each marked entry with its
// replacement and its data as the archive holds it now. nullopt when the
// archive's data cannot be read.
std::optional<std::vector<mod_set_line>> lines_of_marks(platform::files& fs, const archive::session& state,
                                                        const std::string& set_path);

// An entry whose data differs from what a set's line recorded.
struct entry_drift {
  std::size_t line = 0;  // index into the set's lines
  std::size_t row = 0;
  std::int64_t now_length = 0;
};

// The entries of `rows` (the rows of each line) that changed since the set
// was made. Only these entries' data is read. nullopt when it cannot be.
std::optional<std::vector<entry_drift>> drift_of(platform::files& fs, const archive::session& state,
                                                 const std::vector<mod_set_line>& lines,
                                                 const std::vector<std::vector<std::size_t>>& rows);

}  // namespace commands
