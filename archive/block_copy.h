#pragma once
// Copying a run of bytes from one open file to another in pieces of at most
// copy_block_size, inside the kernel where it can, and through one buffer of
// the piece's size where it cannot. Where the file system can share blocks
// between the two files, whole blocks are shared instead of copied.
#include <cstdint>
#include <functional>

#include "platform/files.h"

namespace archive {

enum class copy_status { done, short_read, short_write, no_memory };

// Where both files stand before the copy. A kernel copy that stops early is
// redone from these positions through memory, so that a short read and a
// short write are told apart exactly.
struct copy_cursor {
  platform::file_handle from = platform::no_file;
  std::int64_t from_position = 0;
  platform::file_handle to = platform::no_file;
  std::int64_t to_position = 0;
};

// Called after each piece with the number of bytes it moved.
using copy_progress = std::function<void(std::int64_t bytes)>;

// Whether the blocks of a copy may be shared: the unit that the seam's
// share_unit gave for the two files, 0 to copy every byte. The first share
// that fails sets it to 0, so that a file system that cannot share costs one try.
struct block_sharing {
  std::int64_t unit = 0;
};

// Copies exactly `count` bytes and advances the cursor by what was copied.
// With `sharing`, a run whose positions in the two files lie equally far
// from a unit boundary is copied up to the first boundary, shared in whole
// units, and its rest copied; the bytes that come out are the same.
copy_status copy_bytes(platform::files& fs, copy_cursor& cursor, std::int64_t count,
                       const copy_progress& progress = {}, block_sharing* sharing = nullptr);

}  // namespace archive
