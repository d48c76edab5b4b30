#pragma once
// The files that the marks name, known by what they are rather than by the
// text of their paths, so that a save never deletes or writes one of them
// under another name, through a link or in another spelling.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "platform/files.h"

namespace commands {

// The first marked row whose replacement is the file or the link that
// `path` holds now (compared with links followed and not, on both sides);
// nullopt when none is, or nothing is at `path`.
std::optional<std::size_t> mark_naming(const archive::catalogue& cat, platform::files& fs, const std::string& path);

// Per row, whether the marked row's replacement is the file `archive` now
// names (the same file under any name); empty when no mark's is.
std::vector<bool> marks_naming_file(const archive::catalogue& cat, platform::files& fs, const std::string& archive);

}  // namespace commands
