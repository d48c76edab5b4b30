#pragma once
// A content hash of an entry's data, for noticing that data changed (a game
// update, a file check): XXH3 with 128 bits. Fast, not for security.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/files.h"

namespace archive {

// 32 lower-case hex digits of `length` bytes from `offset` of an open file,
// read in pieces; nullopt when they cannot be read in full.
std::optional<std::string> content_hash(platform::files& fs, platform::file_handle file, std::int64_t offset,
                                        std::int64_t length);

}  // namespace archive
