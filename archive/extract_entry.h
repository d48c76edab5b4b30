#pragma once
// Copies one entry's data from the archive file into directory + name.
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive_read_ahead.h"
#include "archive/catalogue.h"
#include "platform/files.h"
#include "platform/window_seams.h"

namespace archive {

// Where extract_entry reads from and reports to.
struct extraction_source {
  const std::string& archive_path;
  platform::files& fs;
  platform::main_window& window;
  // The archive opened for reading by a caller that extracts many entries in
  // one run; no_file makes each call open (and close) it itself.
  platform::file_handle archive_file = platform::no_file;
  // The same run's reading ahead in archive_file, for small entries.
  archive_read_ahead* read_ahead = nullptr;
};

// What a caller that extracts many entries knows of an entry's target just
// before it asks for it; each fact spares a look at the disk.
struct target_facts {
  bool directory_ready = false;      // the directory exists already
  std::optional<bool> name_in_use;   // whether a file or link had the target's name
};

// Writes the entry's data_size bytes to `directory` + `name`, creating
// the directory and its missing parents first; `directory` ends with a
// separator. An existing file of that name is replaced without a question.
// The data goes to a fresh temporary file in the same directory that is moved
// over the target only once complete, so a failure never leaves a partial
// file nor harms an existing one. Status: " Busy...", then the success text.
// Every failure ends the program (fatal_end) with one of the four messages;
// it never returns with an error.
void extract_entry(const entry_type& entry, std::string_view name, const std::string& directory,
                   const extraction_source& source, const target_facts& facts = {});

// Why an entry could not be written: one of the four messages, and what the
// system said (empty where it said nothing).
struct extraction_failure {
  std::string_view message;
  std::string reason;
};

// extract_entry for callers that go on with the next entry: a failure leaves
// nothing behind, as there, but is returned instead of ending the program.
std::optional<extraction_failure> try_extract_entry(const entry_type& entry, std::string_view name,
                                                    const std::string& directory, const extraction_source& source,
                                                    const target_facts& facts = {});

// " " + path + "  successfully written."
std::string success_text(const std::string& output_path);

}  // namespace archive
