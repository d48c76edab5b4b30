#include "archive/archive_read_ahead.h"

#include <algorithm>

namespace archive {

std::int64_t archive_read_ahead::length() {
  if (length_ == -2) length_ = fs_.seek(file_, 0, platform::seek_from::end);
  return length_;
}

const unsigned char* archive_read_ahead::bytes_at(std::int64_t offset, std::int64_t count) {
  if (count < 0 || count > small_entry || offset < 0) return nullptr;
  if (offset >= held_from_ && offset + count <= held_to_) return piece_.data() + (offset - held_from_);
  held_from_ = held_to_ = 0;
  failed_ = false;
  if (piece_.empty()) piece_.resize(static_cast<std::size_t>(piece_size));
  if (fs_.seek(file_, offset, platform::seek_from::start) != offset) return failed_ = true, nullptr;
  // A read may bring less than asked before the end: keep reading until the
  // entry is whole, the piece is full or the file ends.
  std::int64_t got = 0;
  while (got < count) {
    const std::int64_t more = fs_.read(file_, piece_.data() + got, piece_size - got);
    failed_ = more < 0;
    if (more <= 0) break;
    got += more;
  }
  if (got < count) return nullptr;
  held_from_ = offset;
  held_to_ = offset + got;
  return piece_.data();
}

}  // namespace archive
