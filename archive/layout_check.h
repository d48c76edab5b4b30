#pragma once
// What the writer needs of the archive it rewrites: the data records packed
// from offset 128 in directory order, the directory directly after the last
// data record, every record header 14 + 2 x name_length bytes long, no
// negative length, and a file long enough to hold it all.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "archive/pak_writer.h"
#include "platform/files.h"

namespace archive {

// What a save carries over unchanged that the catalogue's numbers do not
// show: the header's bytes 8 to 127 and each directory record's name length
// and name, as one digest. A written archive must have the digest of the
// archive that it was written from.
using carried_digest = std::uint64_t;

// The first problem found, as a sentence that names it; nullopt when the
// archive at `path` meets every need and still matches the catalogue that
// was loaded from it. A failed open or a short read ends the program with
// "Error reading the file", as every read of the archive does.
// `digest`, where given, receives the carried digest once the check passes.
std::optional<std::string> check_layout(platform::files& fs, const std::string& path, const catalogue& cat,
                                        carried_digest* digest = nullptr);

// The same for the archive at `path` that write_archive wrote from `cat` with
// `sizes`: it must hold the records as written, which take_written_sizes
// would make of the catalogue.
std::optional<std::string> check_written(platform::files& fs, const std::string& path, const catalogue& cat,
                                         const replacement_sizes& sizes, carried_digest* digest);

}  // namespace archive
