#pragma once
// The data of entries, one after the other, to an open file such as
// standard output: nothing else is written there.
#include <cstddef>
#include <vector>

#include "archive/catalogue.h"
#include "platform/files.h"

namespace cli {

// Writes the data of `rows` in their order to standard output.
// A short archive or a failed write is named on standard error; returns
// whether every entry was written whole.
bool write_entry_data(const archive::session& state, platform::files& fs, const std::vector<std::size_t>& rows);

}  // namespace cli
