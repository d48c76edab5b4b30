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

// Whether the entry's path or name holds anything that escaped_entry changes.
bool needs_escaping(const archive::entry_type& entry);

// The entry with its path and name escaped, for the list and the report.
archive::entry_type escaped_entry(const archive::entry_type& entry);

}  // namespace cli
