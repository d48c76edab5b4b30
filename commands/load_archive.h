#pragma once
#include <string>

#include "archive/catalogue.h"
#include "platform/seams.h"

namespace commands {

// Opens the archive at `path` and, when it carries the signature, replaces
// the session's catalogue and the list's rows with its entries. A file
// without the signature is refused with a message and changes nothing.
// A short read or a failed allocation ends the program (fatal_end).
// Returns whether the archive was accepted.
bool load_archive(archive::session& state, const std::string& path, const platform::seams& seams);

// What a load shows before it reads, and once the session holds the
// catalogue of the archive at `path`: the list's rows, unmarked, the first
// one selected, and the count of entries. A save that knows the catalogue of
// the archive it wrote shows it so without reading it again.
void show_loading(const std::string& path, const platform::seams& seams);
void show_loaded(archive::session& state, const std::string& path, const platform::seams& seams);

// Frees every entry; the list's rows stay until the next load.
void release_catalogue(archive::session& state);

inline constexpr const char* msg_not_pak = "This file is not a Qel PAK file!";

}  // namespace commands
