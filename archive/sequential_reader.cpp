/*
 * Copies bytes from a moving position out of piece_reader's held ranges, refilling when the
 * position passes the held end.
 */
#include "archive/sequential_reader.h"

#include <algorithm>
#include <cstring>

namespace archive {

bool sequential_reader::read(void* into, std::int64_t count) {
  auto* out = static_cast<unsigned char*>(into);
  while (count > 0) {
    const std::span<const unsigned char> held = pieces_.held_from(position_, next_piece_size_);
    if (held.empty()) return false;
    const std::int64_t part = std::min<std::int64_t>(count, static_cast<std::int64_t>(held.size()));
    std::memcpy(out, held.data(), static_cast<std::size_t>(part));
    out += part;
    position_ += part;
    count -= part;
    // The piece is used up: the next one is larger.
    if (part == static_cast<std::int64_t>(held.size())) next_piece_size_ = std::min(next_piece_size_ * 2, piece_size);
  }
  return true;
}

}  // namespace archive
