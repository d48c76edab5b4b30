#pragma once
// The numbered backups that saves have made of an archive, in the backup
// directory under the game's directory.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "platform/files.h"

namespace commands {

struct backup_file {
  std::int64_t number = 0;
  std::string path;  // program-form, as the save names it
  std::int64_t length = 0;
  std::time_t modified = 0;  // when that version of the archive was last written
};

// The backups of the archive at `archive_path`, oldest first (by the time
// their data was written, then by number): archive's file name + "." + a
// number from 1, regular files only.
std::vector<backup_file> backups_of(platform::files& fs, const std::string& game_directory,
                                    const std::string& archive_path);

// "2026-12-12 23:01:20" in local time.
std::string local_time_text(std::time_t time);

}  // namespace commands
