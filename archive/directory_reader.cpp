#include "archive/directory_reader.h"

#include <algorithm>
#include <cstring>

#include "archive/name_decoding.h"
#include "archive/pak_format.h"
#include "archive/sequential_reader.h"
#include "platform/memory_hints.h"

namespace archive {

signature_result read_signature(platform::files& fs, platform::file_handle file) {
  char signature[4];
  if (file == platform::no_file || fs.read(file, signature, 4) != 4) return signature_result::short_read;
  return std::memcmp(signature, pak_signature.data(), 4) == 0 ? signature_result::pak : signature_result::not_pak;
}

namespace {

constexpr std::int64_t max_reserved = 1 << 21;

// The stored name decoded, split at the last "/" into path ("a\\b\\", every
// "/" a backslash) and name, added to the catalogue as UTF-8.
void add_entry(catalogue& cat, const entry_type& numbers, const unsigned char* units, std::size_t count,
               std::string& decoded) {
  // Names are nearly always plain ASCII, which needs no decoding.
  bool ascii = true;
  for (std::size_t i = 0; i < count; ++i) ascii &= units[2 * i + 1] == 0 && units[2 * i] < 0x80;
  decoded.clear();
  if (ascii) {
    decoded.resize(count);
    for (std::size_t i = 0; i < count; ++i) decoded[i] = static_cast<char>(units[2 * i]);
  } else {
    append_utf16le_as_utf8(decoded, units, count);
  }
  // In UTF-8 the byte of "/" stands for nothing else.
  std::size_t path_size = 0;
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] == '/') {
      decoded[i] = '\\';
      path_size = i + 1;
    }
  }
  const std::string_view text = decoded;
  cat.add(numbers, text.substr(0, path_size), text.substr(path_size));
}

}  // namespace

bool read_directory(platform::files& fs, platform::file_handle file, catalogue& cat) {
  unsigned char fields[8];
  if (fs.read(file, fields, 8) != 8) return false;
  const std::int64_t directory_offset = read_le32(fields);
  const std::int64_t directory_size = read_le32(fields + 4);

  const std::int64_t file_length = fs.seek(file, 0, platform::seek_from::end);
  std::int64_t position = fs.seek(file, directory_offset, platform::seek_from::start);
  if (position < 0) return false;  // a negative offset cannot be sought

  // A directory that runs past the end of the file ends in a short read
  // whatever it holds: say so now rather than after reading all of it.
  const std::int64_t directory_end = directory_offset + directory_size;
  if (file_length >= 0 && directory_size > 0 && directory_end > file_length) return false;

  // Every entry has a data record of at least a record header between the
  // archive's header and its directory, so the data area bounds the entries.
  // A header that lies about the directory's size (or a long run of zeros
  // in a sparse file) is caught here, before memory follows it.
  const std::int64_t most_entries = std::max<std::int64_t>(0, directory_offset - header_size) / record_fixed_size;

  // Room for every record that the directory can hold, at most what the rest
  // of the file can hold, so that a million entries are not moved about while
  // they come in, and a lying header costs nothing.
  const std::int64_t directory_bytes =
      std::min({directory_size, file_length - position, most_entries * (record_fixed_size + 2 * 255)});
  const std::int64_t room = std::min(directory_bytes / record_fixed_size, most_entries) + 1;
  // Names take at most half the directory's bytes while they are ASCII.
  // Room that is never filled costs address space, not memory.
  if (room > 1) {
    cat.reserve(cat.entries.size() + static_cast<std::size_t>(std::min<std::int64_t>(room, max_reserved)),
                static_cast<std::size_t>(std::max<std::int64_t>(0, directory_bytes)) / 2);
    platform::advise_large_block(cat.entries.data(), cat.entries.capacity() * sizeof(entry_type));
  }

  sequential_reader reader(fs, file, position);
  std::int64_t record_offset = header_size;
  unsigned char fixed[record_fixed_size];
  unsigned char name_bytes[2 * 255];
  std::string decoded;
  while (position < directory_end) {
    if (static_cast<std::int64_t>(cat.entries.size()) >= most_entries) return false;
    if (!reader.read(fixed, record_fixed_size)) return false;
    entry_type entry;
    entry.record_length = read_le32(fixed);
    entry.data_size = read_le32(fixed + 9);
    entry.header_length = wrap32(std::int64_t{entry.record_length} - entry.data_size);
    entry.data_offset = wrap32(record_offset + entry.header_length);
    record_offset += entry.record_length;
    entry.name_length = fixed[record_name_length_at];
    // A data record holds at least its own header: a shorter one (a run of
    // zeros, say) cannot be an entry, and what follows it is no directory.
    if (entry.record_length < record_fixed_size + 2 * std::int64_t{entry.name_length}) return false;

    if (!reader.read(name_bytes, 2 * std::int64_t{entry.name_length})) return false;
    add_entry(cat, entry, name_bytes, static_cast<std::size_t>(entry.name_length), decoded);
    position += record_fixed_size + 2 * std::int64_t{entry.name_length};
  }
  return true;
}

}  // namespace archive
