/*
 * Builds the texts of the save confirmation: a message naming the archive and its backup, and one
 * line per marked replacement. Each line gives the entry's full name and current size, then what
 * its replacement file now is: its size, missing, unopenable, or a kind the save refuses.
 */
#include "commands/save_confirmation.h"

#include "archive/name_decoding.h"
#include "commands/counted_text.h"
#include "platform/platform_error.h"

namespace commands {

std::string confirmation_text(const std::string& archive_path, const std::string& backup_path) {
  return "Changes (file replacements) will be saved to \n" + archive_path + ".\n\n" +
         "A backup of the current file will be saved to \n" + backup_path + ". \n\n" + "Continue?";
}

namespace {

std::string replacement_state(platform::files& fs, const std::string& path) {
  // A missing file goes on to the size check below. Any other kind that is not a regular file is
  // reported as one the save refuses.
  if (const auto kind = fs.kind_of(path); kind != platform::file_kind::regular && kind != platform::file_kind::missing)
    return "not a regular file (" + std::string(platform::kind_text(kind)) + "), the save refuses it: " + path;
  try {
    const auto size = fs.file_size(path);
    // An empty size means the file is gone, so the entry keeps its data.
    if (!size) return "file not found, entry stays as it is: " + path;
    return counted(*size, "byte", "bytes") + " from " + path;
  } catch (const platform::platform_error&) {
    return "file cannot be opened: " + path;
  }
}

}  // namespace

std::string pending_replacements(const archive::session& state, platform::files& fs) {
  std::string lines;
  for (const auto& [row, file] : state.cat.marks()) {
    const archive::entry_type& entry = state.cat.entries[row];
    lines += archive::shown_text(state.cat.full_name_of(entry)) + ": " + counted(entry.data_size, "byte", "bytes") + " -> " +
             replacement_state(fs, file) + "\n";
  }
  return lines;
}

}  // namespace commands
