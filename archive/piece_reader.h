#pragma once
// Holds one range of a file in memory and refills it by a seek and a read:
// the one way in which the archive's many small reads (the directory's
// records, the data records' headers, small entries) become few large ones.
// Every refill seeks first, so other reads may move the handle in between:
// an archive is opened unshared on Windows, so several readers share one
// handle.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/files.h"

namespace archive {

class piece_reader {
 public:
  piece_reader(platform::files& fs, platform::file_handle file) : fs_(fs), file_(file) {}

  // The `count` bytes at `offset`, valid until the next call. Where they are
  // not held, reads from `offset` until `reach` bytes (at least `count`) are
  // held or the file ends. nullptr when the file ends before them or a call
  // fails.
  const unsigned char* bytes_at(std::int64_t offset, std::int64_t count, std::int64_t reach);
  // The bytes held from `offset` on, valid until the next call; where none
  // are, reads up to `reach` bytes from `offset` first. Empty at the end of
  // the file or when a call fails.
  std::span<const unsigned char> held_from(std::int64_t offset, std::int64_t reach);
  // Whether the `count` bytes at `offset` are held: bytes_at needs no read.
  bool holds(std::int64_t offset, std::int64_t count) const {
    return !buffer_.empty() && offset >= held_from_ && count >= 0 && offset + count <= held_to_;
  }
  // Whether the last miss was a failed call rather than the end of the file.
  bool failed() const { return failed_; }

 private:
  void fetch(std::int64_t offset, std::int64_t count, std::int64_t reach);

  platform::files& fs_;
  platform::file_handle file_;
  std::vector<unsigned char> buffer_;
  std::int64_t held_from_ = 0;
  std::int64_t held_to_ = 0;
  bool failed_ = false;
};

}  // namespace archive
