#pragma once
// Reads an archive's data ahead in large pieces for a run that extracts many
// entries: small entries that lie one after another then cost one read per
// piece instead of a seek and a read each.
#include <cstdint>

#include "archive/piece_reader.h"
#include "platform/files.h"

namespace archive {

class archive_read_ahead {
 public:
  // Entries up to this size are read through the pieces; larger ones are
  // copied on their own.
  static constexpr std::int64_t small_entry = 256 << 10;
  static constexpr std::int64_t piece_size = 1 << 20;

  archive_read_ahead(platform::files& fs, platform::file_handle file) : fs_(fs), file_(file), pieces_(fs, file) {}

  // The archive's length, found at the first call; -1 when it cannot be found.
  std::int64_t length();
  // The `count` bytes (at most small_entry) at `offset`, valid until the
  // next call; nullptr when the file ends before them or a read fails.
  // Moves the file's position.
  const unsigned char* bytes_at(std::int64_t offset, std::int64_t count) {
    return count > small_entry ? nullptr : pieces_.bytes_at(offset, count, piece_size);
  }
  // Whether the last bytes_at failed in a call (rather than meeting the end).
  bool failed() const { return pieces_.failed(); }

 private:
  platform::files& fs_;
  platform::file_handle file_;
  std::int64_t length_ = -2;  // not asked yet
  piece_reader pieces_;
};

}  // namespace archive
