/*
 * Writes a new archive from the old one and the replacement sizes in one forward pass: header,
 * data records, directory, then trailer. archive_writer keeps its read position in the old archive
 * (in_position_) and the count of bytes written in step. Unchanged runs of records are copied
 * across as they are; only a replaced record's header and data are made anew. A short read throws
 * stopped, which run catches, so the write_result still gives the bytes written and where the read
 * fell short. The free functions compute the same lengths and offsets that the writer produces.
 */
#include "archive/pak_writer.h"

#include <array>
#include <vector>

#include "archive/block_copy.h"
#include "archive/pak_format.h"
#include "platform/fatal.h"
#include "platform/platform_error.h"

namespace archive {

namespace {

bool replaced(std::int64_t replacement_size) { return replacement_size != keep_entry; }

// A replaced record is its unchanged header plus the new data: a 30-byte header with a 500-byte
// replacement gives 530.
std::int64_t new_record_length(const entry_type& entry, std::int64_t replacement_size) {
  return replaced(replacement_size) ? std::int64_t{entry.header_length} + replacement_size : entry.record_length;
}

std::int64_t directory_length(const std::vector<entry_type>& entries) {
  std::int64_t length = 0;
  for (const auto& entry : entries) length += entry.header_length;
  return length;
}

// Leaves the writing at a short read; write_result says where.
struct stopped {};

// Closes a replacement file however its copy ends.
struct closing {
  platform::files& fs;
  platform::file_handle file;
  ~closing() { fs.close(file); }
};

class archive_writer {
 public:
  archive_writer(platform::files& fs, platform::file_handle in, platform::file_handle out,
                 const catalogue& cat, const replacement_sizes& sizes,
                 const std::function<void(std::int64_t)>& progress, const archive_rows& from_archive)
      : fs_(fs), in_(in), out_(out), cat_(cat), entries_(cat.entries), sizes_(sizes), progress_(progress),
        from_archive_(from_archive) {}

  write_result run() {
    // Unchanged bytes of the old archive may share its blocks; what is written anew never does.
    sharing_.unit = fs_.share_unit(in_, out_);
    try {
      // The order matters: each step reads the old archive from where the previous one left
      // in_position_.
      write_header();
      write_data_area();
      write_directory();
      write_trailer();
    } catch (const stopped&) {
      // A short read: result_ says where.
    }
    result_.replaced = replaced_;
    result_.bytes_written = written_;
    return result_;
  }

 private:
  void write_header() {
    // The signature is rebuilt and the offset recomputed, so reading starts at byte 8; this is why
    // in_position_ begins at 8.
    if (fs_.seek(in_, 8, platform::seek_from::start) != 8) stop(short_read::archive);
    std::array<unsigned char, header_size> header{};
    std::copy(pak_signature.begin(), pak_signature.end(), header.begin());
    const auto offset = le32_bytes(wrap32(new_directory_offset(entries_, sizes_)));
    std::copy(offset.begin(), offset.end(), header.begin() + 4);
    // Bytes 8 to 127: the directory size (no record changes its length) and the rest, as they are.
    take(header.data() + 8, header_size - 8);
    put(header.data(), header_size);
  }

  // Unchanged records that follow one another go as one copy.
  void write_data_area() {
    std::int64_t unchanged_run = 0;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      const entry_type& entry = entries_[k];
      if (!replaced(sizes_[k])) {
        unchanged_run += entry.record_length;
        continue;
      }
      // The unchanged records before this one go first, which leaves the input at this record's
      // header.
      copy_from_archive(unchanged_run);
      unchanged_run = 0;
      write_replaced_record_header(entry, sizes_[k]);
      // write_replaced_record_header has already read the old header; the old data is skipped
      // whether the new data comes from a file or from the archive itself.
      skip_in_archive(entry.data_size);
      if (k < from_archive_.size() && from_archive_[k]) copy_archive_itself(sizes_[k]);
      else copy_replacement(k, sizes_[k]);
      ++replaced_;
    }
    copy_from_archive(unchanged_run);
  }

  // The old archive stands directly after its last data record, where its directory begins.
  void write_directory() {
    // Walks the entries in the same order as the data area, so each replaced entry's directory
    // record is read and rewritten with the lengths it was given there.
    std::int64_t unchanged_run = 0;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      const entry_type& entry = entries_[k];
      if (!replaced(sizes_[k])) {
        unchanged_run += entry.header_length;
        continue;
      }
      copy_from_archive(unchanged_run);
      unchanged_run = 0;
      write_replaced_record_header(entry, sizes_[k]);
    }
    copy_from_archive(unchanged_run);
  }

  // Padding to a multiple of 16, zeros, the text, zeros: at most 15 + 16 + text + 16 bytes.
  void write_trailer() {
    std::array<unsigned char, 15 + 2 * trailer_zeros + trailer_text.size()> trailer{};
    // 1000 bytes written gives 1000 % 16 = 8 and 8 bytes of padding; the zero-filled array
    // supplies the padding and both zero runs.
    const std::int64_t padding = trailer_padding(written_);
    std::copy(trailer_text.begin(), trailer_text.end(), trailer.begin() + padding + trailer_zeros);
    put(trailer.data(), padding + 2 * trailer_zeros + static_cast<std::int64_t>(trailer_text.size()));
  }

  // New record length, the five bytes of a replaced entry and the new data
  // size; then the name length and the name, copied raw from the old header.
  void write_replaced_record_header(const entry_type& entry, std::int64_t size) {
    // The name length and name stay the old header's raw bytes; only its first 13 bytes are
    // overwritten.
    std::vector<unsigned char> header(static_cast<std::size_t>(entry.header_length));
    take(header.data(), entry.header_length);
    const auto record_length = le32_bytes(wrap32(new_record_length(entry, size)));
    const auto data_size = le32_bytes(wrap32(size));
    std::copy(record_length.begin(), record_length.end(), header.begin());
    std::copy(replaced_opaque_bytes.begin(), replaced_opaque_bytes.end(), header.begin() + 4);
    std::copy(data_size.begin(), data_size.end(), header.begin() + 9);
    put(header.data(), entry.header_length);
  }

  void copy_replacement(std::size_t row, std::int64_t size) {
    const std::string& path = cat_.replacement_of(row);
    const platform::file_handle file = fs_.open_read(path);
    // run catches only stopped, so this error passes out of write_archive to its caller.
    if (file == platform::no_file) throw platform::platform_error("Cannot open file " + path);
    // Closes the replacement when copy throws stopped as well as when it returns.
    const closing closer{fs_, file};
    std::int64_t position = 0;
    copy(file, position, size, short_read::replacement, row);
  }

  // The archive's own bytes from its start, then back to where the copy of the archive stands.
  void copy_archive_itself(std::int64_t size) {
    std::int64_t position = 0;
    // The archive's bytes from offset 0 become the data; in_position_ is left untouched, so the
    // seek back resumes the walk.
    if (fs_.seek(in_, 0, platform::seek_from::start) != 0) stop(short_read::archive);
    copy(in_, position, size, short_read::archive);
    if (fs_.seek(in_, in_position_, platform::seek_from::start) != in_position_) stop(short_read::archive);
  }

  void copy_from_archive(std::int64_t count) { copy(in_, in_position_, count, short_read::archive, 0, &sharing_); }

  void copy(platform::file_handle from, std::int64_t& from_position, std::int64_t count, short_read source,
            std::size_t row = 0, block_sharing* sharing = nullptr) {
    // The cursor carries both positions through copy_bytes, and both are stored back before the
    // status is checked, so a stop still reports what was written.
    copy_cursor cursor{from, from_position, out_, written_};
    const auto status = copy_bytes(
        fs_, cursor, count,
        [&](std::int64_t) {
          // Progress is the output position, on the same scale as new_archive_length.
          if (progress_) progress_(cursor.to_position);
        },
        sharing);
    from_position = cursor.from_position;
    written_ = cursor.to_position;
    switch (status) {
      case copy_status::done:
        return;
      case copy_status::short_read:
        // stop throws, so this case does not fall through.
        stop(source, row);
      case copy_status::short_write:
        platform::fatal_end(platform::msg_error_writing);
      case copy_status::no_memory:
        platform::fatal_end(platform::msg_memory);
    }
  }

  [[noreturn]] void stop(short_read source, std::size_t row = 0) {
    result_.short_read_in = source;
    result_.short_row = row;
    throw stopped{};
  }

  void skip_in_archive(std::int64_t count) {
    const std::int64_t target = in_position_ + count;
    // A seek that lands anywhere else counts as a short read of the archive.
    if (fs_.seek(in_, target, platform::seek_from::start) != target) stop(short_read::archive);
    in_position_ = target;
  }

  void take(void* buffer, std::int64_t count) {
    if (fs_.read(in_, buffer, count) != count) stop(short_read::archive);
    in_position_ += count;
  }

  void put(const void* buffer, std::int64_t count) {
    if (fs_.write(out_, buffer, count) != count) platform::fatal_end(platform::msg_error_writing);
    written_ += count;
  }

  platform::files& fs_;
  platform::file_handle in_;
  platform::file_handle out_;
  const catalogue& cat_;
  const std::vector<entry_type>& entries_;
  const replacement_sizes& sizes_;
  const std::function<void(std::int64_t)>& progress_;
  const archive_rows& from_archive_;
  write_result result_;
  block_sharing sharing_;
  std::int64_t in_position_ = 8;
  std::int64_t written_ = 0;
  std::int32_t replaced_ = 0;
};

}  // namespace

std::int64_t new_directory_offset(const std::vector<entry_type>& entries, const replacement_sizes& sizes) {
  std::int64_t offset = header_size;
  // The 128-byte header plus every record's new length; unchanged records keep their own.
  for (std::size_t k = 0; k < entries.size(); ++k) offset += new_record_length(entries[k], sizes[k]);
  return offset;
}

entry_type written_entry(const entry_type& old, std::int64_t replacement_size) {
  entry_type entry = old;
  if (replaced(replacement_size)) {
    // A replaced entry gets the lengths the writer puts in its headers, wrapped to 32 bits in the
    // same way.
    entry.record_length = wrap32(new_record_length(entry, replacement_size));
    entry.data_size = wrap32(replacement_size);
  }
  // As the directory reader computes it, in the same 32-bit arithmetic.
  entry.header_length = wrap32(std::int64_t{entry.record_length} - entry.data_size);
  return entry;
}

void take_written_sizes(catalogue& cat, const replacement_sizes& sizes) {
  std::int64_t record_offset = header_size;
  for (std::size_t k = 0; k < cat.entries.size(); ++k) {
    entry_type& entry = cat.entries[k];
    entry = written_entry(entry, sizes[k]);
    // Data begins after the record's header: the first record, at 128 with a 30-byte header, has
    // its data at 158, and the next record starts at 128 plus this record's length.
    entry.data_offset = wrap32(record_offset + entry.header_length);
    record_offset += entry.record_length;
  }
  cat.unmark_all();
}

// The final % 16 means a length already a multiple of 16 needs no padding: 992 gives 0, 1000 gives
// 8.
std::int64_t trailer_padding(std::int64_t length) { return (16 - length % 16) % 16; }

std::int64_t new_archive_length(const std::vector<entry_type>& entries, const replacement_sizes& sizes) {
  // This is the same sum that write_header through write_trailer add up to when every copy
  // completes.
  const std::int64_t before_trailer = new_directory_offset(entries, sizes) + directory_length(entries);
  return before_trailer + trailer_padding(before_trailer) + 2 * trailer_zeros + static_cast<std::int64_t>(trailer_text.size());
}

write_result write_archive(platform::files& fs, platform::file_handle in, platform::file_handle out,
                           const catalogue& cat, const replacement_sizes& sizes,
                           const std::function<void(std::int64_t)>& progress, const archive_rows& from_archive) {
  return archive_writer(fs, in, out, cat, sizes, progress, from_archive).run();
}

}  // namespace archive
