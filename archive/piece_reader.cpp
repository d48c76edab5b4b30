/*
 * Keeps one buffer filled from the file at a chosen offset and hands out pointers into it.
 * bytes_at and held_from call fetch only when the bytes asked for fall outside [held_from_,
 * held_to_), so nearby requests reuse the held range. The buffer only grows, to the largest reach
 * asked.
 */
#include "archive/piece_reader.h"

#include <algorithm>

namespace archive {

void piece_reader::fetch(std::int64_t offset, std::int64_t count, std::int64_t reach) {
  // The held range is emptied first, so a failed seek leaves nothing held.
  held_from_ = held_to_ = 0;
  failed_ = false;
  // A reach below count still reads count bytes: count 4096 with reach 512 reads 4096.
  reach = std::max(reach, count);
  if (static_cast<std::int64_t>(buffer_.size()) < reach) buffer_.resize(static_cast<std::size_t>(reach));
  if (fs_.seek(file_, offset, platform::seek_from::start) != offset) {
    failed_ = true;
    return;
  }
  // A read may bring less than asked before the end: go on until the reach
  // is held or the file ends.
  std::int64_t got = 0;
  while (got < reach) {
    const std::int64_t more = fs_.read(file_, buffer_.data() + got, reach - got);
    // Only a negative read counts as failed; a zero read is the file's end.
    failed_ = more < 0;
    if (more <= 0) break;
    got += more;
  }
  held_from_ = offset;
  held_to_ = offset + got;
}

const unsigned char* piece_reader::bytes_at(std::int64_t offset, std::int64_t count, std::int64_t reach) {
  if (offset < 0 || count < 0) return nullptr;
  if (!holds(offset, count)) fetch(offset, count, reach);
  // The fetch may have stopped early at the end or on an error.
  if (offset + count > held_to_) return nullptr;
  return buffer_.data() + (offset - held_from_);
}

std::span<const unsigned char> piece_reader::held_from(std::int64_t offset, std::int64_t reach) {
  if (offset < 0) return {};
  // A miss asks for at least one byte at offset.
  if (offset < held_from_ || offset >= held_to_) fetch(offset, 1, reach);
  if (offset >= held_to_) return {};
  return {buffer_.data() + (offset - held_from_), static_cast<std::size_t>(held_to_ - offset)};
}

}  // namespace archive
