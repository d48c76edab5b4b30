#pragma once
// Names from an archive as they are printed on a terminal: the archive's
// maker chose them, so a line feed, an escape sequence or a "|" in a name
// must not make a fake row, move the cursor or split a field.
#include <string>
#include <string_view>

#include "archive/catalogue.h"

namespace cli {

// Control characters (C0, DEL, C1) and "|" become \xNN, "\" becomes \\.
std::string escaped_name(std::string_view name);
// The same for each directory of a path; the "\" that ends each directory stays.
std::string escaped_path(std::string_view path);

// Whether a path or name holds anything that escaped_path or escaped_name changes.
bool needs_escaping(std::string_view path, std::string_view name);

}  // namespace cli
