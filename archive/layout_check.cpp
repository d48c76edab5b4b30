#include "archive/layout_check.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/name_decoding.h"
#include "archive/pak_format.h"
#include "archive/pak_writer.h"
#include "archive/piece_reader.h"
#include "archive/sequential_reader.h"
#include "platform/fatal.h"

namespace archive {

namespace {

constexpr std::int64_t largest_record_header = record_fixed_size + 2 * 255;
constexpr std::int64_t opaque_at = 4;
constexpr std::int64_t opaque_size = 5;

std::string entry_named(const catalogue& cat, std::size_t k) {
  return "entry #" + std::to_string(k + 1) + " (" + shown_text(cat.full_name_of(cat.entries[k])) + ")";
}

struct open_file {
  platform::files& fs;
  platform::file_handle handle;
  open_file(platform::files& files, const std::string& path) : fs(files), handle(files.open_read(path)) {
    if (handle == platform::no_file) platform::fatal_end(platform::msg_error_reading);
  }
  ~open_file() { fs.close(handle); }
  open_file(const open_file&) = delete;
  open_file& operator=(const open_file&) = delete;
};

// FNV-1a: enough to tell bytes changed by accident or by another program.
class digest_builder {
 public:
  void add(const unsigned char* bytes, std::int64_t count) {
    for (std::int64_t k = 0; k < count; ++k) value_ = (value_ ^ bytes[k]) * 0x100000001b3;
  }
  carried_digest value() const { return value_; }

 private:
  carried_digest value_ = 0xcbf29ce484222325;
};

void read_exactly(platform::files& fs, platform::file_handle file, void* out, std::int64_t count) {
  if (fs.read(file, out, count) != count) platform::fatal_end(platform::msg_error_reading);
}

// The records that the archive must hold: the catalogue's entries as they
// are, or as the writer wrote them with new sizes (worked out one by one, so
// that a million entries are not held twice).
struct loaded_records {
  const std::vector<entry_type>& entries;
  std::size_t size() const { return entries.size(); }
  const entry_type& operator[](std::size_t k) const { return entries[k]; }
};
struct written_records {
  const std::vector<entry_type>& entries;
  const replacement_sizes& sizes;
  std::size_t size() const { return entries.size(); }
  entry_type operator[](std::size_t k) const { return written_entry(entries[k], sizes[k]); }
};

// The fields that the catalogue holds must be those of every record header.
template <class Records>
std::optional<std::string> check_entry_fields(const catalogue& cat, const Records& records) {
  for (std::size_t k = 0; k < records.size(); ++k) {
    const entry_type entry = records[k];
    if (entry.record_length < 0 || entry.data_size < 0 || entry.header_length < 0)
      return "The " + entry_named(cat, k) + " has a negative length.";
    const std::int64_t expected = record_fixed_size + 2 * std::int64_t{entry.name_length};
    if (entry.header_length != expected)
      return "The record header of " + entry_named(cat, k) + " is " + std::to_string(entry.header_length) +
             " bytes long, not 14 + 2 x name length = " + std::to_string(expected) + ".";
  }
  return std::nullopt;
}

// Reads the data records' headers where the packed layout puts them. Headers
// that lie close together come in one read of up to a piece; a header far
// from the next one is read alone, so large data is skipped, not read.
template <class Records>
class record_header_reader {
 public:
  record_header_reader(platform::files& fs, platform::file_handle file, const Records& entries)
      : pieces_(fs, file), entries_(entries) {}

  // The header of entry k, which begins at `offset`.
  const unsigned char* header_of(std::size_t k, std::int64_t offset) {
    const std::int64_t length = entries_[k].header_length;
    const std::int64_t reach = pieces_.holds(offset, length) ? length : reach_from(k, offset);
    const unsigned char* header = pieces_.bytes_at(offset, length, reach);
    if (!header) platform::fatal_end(platform::msg_error_reading);
    return header;
  }

 private:
  // How far to read from entry k's header: the headers that follow, as long
  // as they end within one piece.
  std::int64_t reach_from(std::size_t k, std::int64_t offset) const {
    std::int64_t end = offset + entries_[k].header_length;
    std::int64_t next = offset + entries_[k].record_length;
    for (std::size_t j = k + 1; j < entries_.size(); ++j) {
      const std::int64_t next_end = next + entries_[j].header_length;
      if (next_end - offset > piece_size) break;
      end = next_end;
      next += entries_[j].record_length;
    }
    return end - offset;
  }

  static constexpr std::int64_t piece_size = 1 << 20;
  piece_reader pieces_;
  const Records& entries_;
};

// Walks the directory and, beside it, each data record's header where the
// packed layout puts it; both must agree with each other and with the catalogue.
template <class Records>
std::optional<std::string> check_records(platform::files& fs, const std::string& path, const catalogue& cat,
                                         const Records& entries, std::int64_t directory_offset,
                                         digest_builder& digest) {
  // One handle for both walks: a second open of the archive would fail
  // where it is opened unshared (Windows). Each seeks before it reads.
  open_file archive(fs, path);
  sequential_reader walker(fs, archive.handle, directory_offset);
  record_header_reader<Records> headers(fs, archive.handle, entries);

  std::array<unsigned char, largest_record_header> listed{};
  std::array<unsigned char, largest_record_header> stored{};
  std::int64_t record_offset = header_size;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const entry_type entry = entries[k];
    const std::int64_t length = entry.header_length;
    if (!walker.read(listed.data(), length)) platform::fatal_end(platform::msg_error_reading);
    if (read_le32(listed.data()) != entry.record_length || read_le32(listed.data() + 9) != entry.data_size ||
        listed[record_name_length_at] != entry.name_length)
      return "The archive has changed since it was opened: the directory record of " + entry_named(cat, k) +
             " differs. Open it again.";

    digest.add(listed.data() + record_name_length_at, length - record_name_length_at);

    const unsigned char* stored_header = headers.header_of(k, record_offset);
    std::copy_n(stored_header, length, stored.begin());
    // The five opaque bytes may differ between the two copies of a header.
    std::copy_n(listed.begin() + opaque_at, opaque_size, stored.begin() + opaque_at);
    if (!std::equal(listed.begin(), listed.begin() + length, stored.begin()))
      return "The data record of " + entry_named(cat, k) + " at offset " + std::to_string(record_offset) +
             " does not match its directory record: the data records are not packed in directory order.";
    record_offset += entry.record_length;
  }
  return std::nullopt;
}

template <class Records>
std::optional<std::string> check(platform::files& fs, const std::string& path, const catalogue& cat,
                                 const Records& entries, carried_digest* digest) {
  std::int64_t file_length = 0;
  std::int64_t directory_offset = 0;
  digest_builder carried;
  {
    open_file archive(fs, path);
    file_length = fs.seek(archive.handle, 0, platform::seek_from::end);
    if (file_length < 0) platform::fatal_end(platform::msg_error_reading);
    if (file_length < header_size)
      return "The file is " + std::to_string(file_length) + " bytes long, shorter than the 128-byte header.";
    std::array<unsigned char, header_size> header{};
    if (fs.seek(archive.handle, 0, platform::seek_from::start) != 0) platform::fatal_end(platform::msg_error_reading);
    read_exactly(fs, archive.handle, header.data(), header_size);
    if (std::memcmp(header.data(), pak_signature.data(), pak_signature.size()) != 0)
      return "The archive has changed since it was opened: it no longer begins with \"KAPB\". Open it again.";
    directory_offset = read_le32(header.data() + 4);
    carried.add(header.data() + 8, header_size - 8);
  }

  if (auto problem = check_entry_fields(cat, entries)) return problem;

  std::int64_t data_end = header_size;
  std::int64_t directory_length = 0;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const entry_type entry = entries[k];
    data_end += entry.record_length;
    directory_length += entry.header_length;
  }
  if (directory_offset != data_end)
    return "The directory does not begin directly after the last data record: it is at offset " +
           std::to_string(directory_offset) + ", the data records end at " + std::to_string(data_end) + ".";
  if (file_length < data_end + directory_length)
    return "The file is " + std::to_string(file_length) + " bytes long, too short for its data records and directory (" +
           std::to_string(data_end + directory_length) + " bytes).";

  auto problem = check_records(fs, path, cat, entries, directory_offset, carried);
  if (!problem && digest) *digest = carried.value();
  return problem;
}

}  // namespace

std::optional<std::string> check_layout(platform::files& fs, const std::string& path, const catalogue& cat,
                                        carried_digest* digest) {
  return check(fs, path, cat, loaded_records{cat.entries}, digest);
}

std::optional<std::string> check_written(platform::files& fs, const std::string& path, const catalogue& cat,
                                         const replacement_sizes& sizes, carried_digest* digest) {
  return check(fs, path, cat, written_records{cat.entries, sizes}, digest);
}

}  // namespace archive
