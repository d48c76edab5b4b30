/*
 * Copies the stored bytes of the chosen entries, in the order given, to standard output through
 * one read handle on the archive and a 1 MiB buffer. An entry that cannot be read whole is named
 * on standard error and the next entry follows; a failed write to standard output stops at once.
 */
#include "app/cli/entry_data_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "app/cli/cli_support.h"
#include "app/cli/listing_escapes.h"
#include "platform/console.h"

namespace cli {

namespace {

constexpr std::int64_t buffer_size = 1 << 20;

}  // namespace

bool write_entry_data(const archive::session& state, platform::files& fs, const std::vector<std::size_t>& rows) {
  if (rows.empty()) return true;
  const platform::file_handle archive_file = fs.open_read(state.archive_path);
  if (archive_file == platform::no_file) {
    complain(state.archive_path, fs.last_error());
    return false;
  }
  const auto buffer = std::make_unique<char[]>(buffer_size);
  bool whole = true;
  for (const std::size_t row : rows) {
    const archive::entry_type& entry = state.cat.entries[row];
    // A negative size is taken as zero bytes to copy.
    std::int64_t left = std::max<std::int32_t>(entry.data_size, 0);
    // A seek that misses sets -1, so nothing is read and the check below names the entry.
    if (fs.seek(archive_file, entry.data_offset, platform::seek_from::start) != entry.data_offset) left = -1;
    while (left > 0) {
      const std::int64_t got = fs.read(archive_file, buffer.get(), std::min(left, buffer_size));
      // Ending here leaves `left` above zero, so the entry is named as cut short.
      if (got <= 0) break;
      if (!platform::write_standard_output(buffer.get(), got)) {
        complain("standard output", std::strerror(errno));
        fs.close(archive_file);
        return false;
      }
      left -= got;
    }
    if (left != 0) {
      complain(state.archive_path, "the data of " + escaped_name(state.cat.full_name_of(entry)) + " lies past the end of the file");
      whole = false;
    }
  }
  fs.close(archive_file);
  return whole;
}

}  // namespace cli
