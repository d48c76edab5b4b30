#pragma once
// The walk that the extraction commands of the window and `stowix-cli
// extract` share: given rows, where their entries go, and what happens to
// targets that exist already.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "archive/extract_entry.h"
#include "platform/seams.h"

namespace commands {

enum class target_mode {
  original,       // game_directory + path + name
  chosen_flat,    // chosen directory + separator + name
  chosen_tree,    // chosen directory + separator + path + name (the system's separators)
};

enum class overwrite_policy {
  ask,  // one question at the first existing target; its answer holds for the rest
  yes,
  no,
};

struct extraction_options {
  target_mode mode = target_mode::original;
  std::string chosen_directory;  // for the chosen modes; see below_user_folder
  overwrite_policy overwrite = overwrite_policy::ask;
  // Set: an entry that cannot be written is handed here and the run goes on
  // with the next. Unset: such a failure ends the program, as in the window.
  // It hears the entry's full name ("a/b/c.txt").
  std::function<void(const std::string&, const archive::extraction_failure&)> on_failure;
  // Threads that write new small files beside the walk, where the files seam
  // allows it, the run goes on after failures (on_failure set) and asks no
  // question. Failures are then handed over in the order they happen.
  unsigned writers = 1;
  // Hears the path of each file written (in the program's form), on the
  // walk's own thread, in the order the files are done.
  std::function<void(const std::string&)> on_written;
};

struct extraction_outcome {
  std::int64_t written = 0;
  std::int64_t left_alone = 0;               // targets that existed before the run, not replaced
  std::int64_t kept_earlier = 0;             // targets that an earlier entry of this run wrote, not replaced
  std::int64_t refused = 0;                  // entries with unsafe names, never written
  std::int64_t failed = 0;                   // entries handed to on_failure
  std::vector<std::string> first_refused;    // the first few of their names, printable
  bool cancelled = false;
};

inline constexpr const char* overwrite_question_text =
    "At least one of the files you have chosen for export already exists. Do you want to overwrite existing files?";
inline constexpr const char* overwrite_question_caption = "Files already exist, overwrite?";
inline constexpr const char* cancelled_status = "Extraction cancelled.";

// Extracts the entries of `rows` (ascending) as the options say. Marks are
// ignored: the archive's data is written. Every file is written through
// directories held open beneath the target directory, so nothing lands
// outside it whatever other programs do meanwhile. Entries whose names could
// write outside the target directory, whose directories below it are links
// (also ones that another program puts there during the run), and entries
// whose target is the archive itself, its temporary file or a backup of it
// are skipped and counted; at the end one message names the first few. A
// symbolic link at a target counts as an existing file, and is replaced, not
// followed. Shows a progress bar while a run is large.
extraction_outcome extract_rows(const archive::session& state, const platform::seams& seams,
                                const std::vector<std::size_t>& rows, const extraction_options& options);

// The message about skipped entries.
std::string refused_message(const extraction_outcome& outcome);

}  // namespace commands
