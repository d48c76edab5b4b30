#pragma once
// A numbered backup takes the archive's place, with a save's care: one save
// or restore at a time, the backup's layout checked, a synced copy that takes
// the archive's name in one step, and the archive as it was kept as the next
// numbered backup, so that no version is ever lost.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"

namespace commands {

enum class restore_outcome {
  restored,        // the backup's copy holds the archive's name
  no_such_backup,  // the number names no backup: nothing changed
  refused,         // another save runs, or the backup is no archive a save could write: nothing changed
  failed,          // a step failed: the archive is unchanged (`message` says so)
};

struct restore_result {
  restore_outcome outcome = restore_outcome::failed;
  std::string message;  // why not, as a sentence; empty when restored
  std::string kept_as;  // the backup that now holds the archive as it was
};

// `progress` hears bytes copied of the backup's length.
restore_result restore_backup(platform::files& fs, const std::string& archive_path, const std::string& game_directory,
                              std::int64_t number,
                              const std::function<void(std::int64_t done, std::int64_t total)>& progress = {});

}  // namespace commands
