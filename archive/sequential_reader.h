#pragma once
// Reads a file front to back in large pieces, so that walking many small
// records costs one system call per piece, not one per field. A short read
// is reported exactly where the same unbuffered read would have been short.
#include <cstdint>

#include "archive/piece_reader.h"
#include "platform/files.h"

namespace archive {

class sequential_reader {
 public:
  // Pieces start small (most archives are small) and grow to the largest.
  static constexpr std::int64_t first_piece_size = 64 << 10;
  static constexpr std::int64_t piece_size = 1 << 20;

  // Reads from `position` on; the handle may be moved by other reads in
  // between.
  sequential_reader(platform::files& fs, platform::file_handle file, std::int64_t position)
      : pieces_(fs, file), position_(position) {}

  // Copy the next `count` bytes to `out`; false when the file ends first or fails.
  bool read(void* out, std::int64_t count);

 private:
  piece_reader pieces_;
  std::int64_t position_;
  std::int64_t next_piece_size_ = first_piece_size;
};

}  // namespace archive
