#pragma once
// Copies one entry's data from the archive file into directory + name.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive_read_ahead.h"
#include "archive/catalogue.h"
#include "platform/files.h"

namespace archive {

// Where extract_entry reads from.
struct extraction_source {
  const std::string& archive_path;
  platform::files& fs;
  // The archive opened for reading by a caller that extracts many entries in
  // one run; no_file makes each call open (and close) it itself.
  platform::file_handle archive_file = platform::no_file;
  // The same run's reading ahead in archive_file, for small entries.
  archive_read_ahead* read_ahead = nullptr;
  // Hears the bytes of a larger entry as each piece is written (a piece is
  // up to copy_block_size, so a copy is not slowed by it). Where the write
  // starts over in a temporary file, the bytes are heard again.
  std::function<void(std::int64_t bytes)> on_bytes = {};
};

// Where one entry goes: a name in a directory that the caller holds, so
// that nothing another program renames or links meanwhile can lead the data
// elsewhere.
struct extraction_target {
  platform::held_directory& directory;
  // The directory in the program's form, ending with a separator, for the
  // status line and the removal of a temporary file on an interrupt.
  const std::string& directory_text;
  std::string_view name;
  bool name_in_use = false;  // a file or link had the name when the caller looked
};

// Why an entry could not be written: one of the four messages, and what the
// system said (empty where it said nothing).
struct extraction_failure {
  std::string_view message;
  std::string reason;
};

// Writes the entry's data_size bytes to the target. An existing file of that
// name is replaced without a question. A target that nobody has yet is made
// as a file without a name that takes the name once complete; one that
// exists is replaced by a fresh temporary file in the same directory that is
// moved over it once complete, so a failure never leaves a partial file nor
// harms an existing one. A failure leaves nothing behind and is returned. `written`, when given, gets
// the identity of the file written, for callers that tell the files they
// wrote from those that were there.
std::optional<extraction_failure> try_extract_entry(const entry_type& entry, const extraction_target& target,
                                                    const extraction_source& source,
                                                    std::optional<platform::file_identity>* written = nullptr);

// try_extract_entry, where every failure ends the program (fatal_end) with
// one of the four messages; it never returns with an error.
void extract_entry(const entry_type& entry, const extraction_target& target, const extraction_source& source,
                   std::optional<platform::file_identity>* written = nullptr);

}  // namespace archive
