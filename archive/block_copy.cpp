#include "archive/block_copy.h"

#include <algorithm>
#include <memory>
#include <new>

#include "archive/pak_format.h"

namespace archive {

namespace {

// One piece through a buffer of exactly its size, freed when the piece is written.
copy_status copy_through_memory(platform::files& fs, const copy_cursor& cursor, std::int64_t piece) {
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[static_cast<std::size_t>(piece)]);
  if (!buffer && piece > 0) return copy_status::no_memory;
  if (fs.read(cursor.from, buffer.get(), piece) != piece) return copy_status::short_read;
  if (fs.write(cursor.to, buffer.get(), piece) != piece) return copy_status::short_write;
  return copy_status::done;
}

copy_status copy_piece(platform::files& fs, const copy_cursor& cursor, std::int64_t piece) {
  if (fs.copy_range(cursor.from, cursor.to, piece) == piece) return copy_status::done;
  // The kernel copy stopped early or failed part way: go back to the start of
  // the piece in both files and move it through memory, which says exactly
  // which side came up short.
  if (fs.seek(cursor.from, cursor.from_position, platform::seek_from::start) != cursor.from_position)
    return copy_status::short_read;
  if (fs.seek(cursor.to, cursor.to_position, platform::seek_from::start) != cursor.to_position)
    return copy_status::short_write;
  return copy_through_memory(fs, cursor, piece);
}

copy_status copy_pieces(platform::files& fs, copy_cursor& cursor, std::int64_t count, const copy_progress& progress) {
  while (count > 0) {
    const std::int64_t piece = std::min(count, copy_block_size);
    if (const auto status = copy_piece(fs, cursor, piece); status != copy_status::done) return status;
    cursor.from_position += piece;
    cursor.to_position += piece;
    count -= piece;
    if (progress) progress(piece);
  }
  return copy_status::done;
}

// Shares `count` bytes (whole units) at the cursor and moves both handles
// past them. Fails (and then turns sharing off) without moving the cursor.
bool share_units(platform::files& fs, copy_cursor& cursor, std::int64_t count, block_sharing& sharing) {
  if (!fs.share_range(cursor.from, cursor.from_position, cursor.to, cursor.to_position, count)) {
    sharing.unit = 0;
    return false;
  }
  cursor.from_position += count;
  cursor.to_position += count;
  return true;
}

}  // namespace

copy_status copy_bytes(platform::files& fs, copy_cursor& cursor, std::int64_t count, const copy_progress& progress,
                       block_sharing* sharing) {
  const std::int64_t unit = sharing ? sharing->unit : 0;
  if (unit <= 0 || cursor.from_position % unit != cursor.to_position % unit) return copy_pieces(fs, cursor, count, progress);
  const std::int64_t head = (unit - cursor.from_position % unit) % unit;
  const std::int64_t middle = count > head ? (count - head) / unit * unit : 0;
  if (middle == 0) return copy_pieces(fs, cursor, count, progress);

  if (const auto status = copy_pieces(fs, cursor, head, progress); status != copy_status::done) return status;
  if (share_units(fs, cursor, middle, *sharing)) {
    // The handles stand where the copy left them, before the shared units.
    if (fs.seek(cursor.from, cursor.from_position, platform::seek_from::start) != cursor.from_position)
      return copy_status::short_read;
    if (fs.seek(cursor.to, cursor.to_position, platform::seek_from::start) != cursor.to_position)
      return copy_status::short_write;
    if (progress) progress(middle);
    return copy_pieces(fs, cursor, count - head - middle, progress);
  }
  return copy_pieces(fs, cursor, count - head, progress);
}

}  // namespace archive
