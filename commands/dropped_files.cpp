/*
 * Decides what one dropped path does from its kind and where it landed. A folder dropped on a list
 * with entries marks the selected rows from it, and a regular file on a valid row marks that row's
 * entry. Any other regular file is handed back to the caller to open as an archive. Several paths,
 * other kinds and folders dropped elsewhere give a message or a status and do nothing.
 */
#include "commands/dropped_files.h"

#include "commands/mark_entry.h"
#include "commands/marking_commands.h"

namespace commands {

drop_action files_dropped(archive::session& state, const platform::seams& seams, const std::vector<std::string>& paths,
                          drop_place place, std::optional<std::size_t> row) {
  if (paths.size() != 1) {
    seams.window.set_status(" Drop one file or one folder at a time.");
    return drop_action::nothing;
  }
  const std::string& path = paths.front();
  const platform::file_kind kind = seams.fs.kind_of(path);
  // Marking needs an open archive and at least one row in the list.
  const bool has_entries = !state.archive_path.empty() && seams.list.row_count() > 0;
  if (kind == platform::file_kind::directory) {
    if (place != drop_place::list || !has_entries) {
      seams.window.show_message("\"" + path + "\" is a folder: drop it onto the list to mark the selected entries by "
                                "the files of their names in it.");
      return drop_action::nothing;
    }
    selected_by_directory(state, seams, path);
    return drop_action::marked;
  }
  if (kind != platform::file_kind::regular) {
    // A missing path gets its own words; every other kind is named by kind_text.
    const std::string what = kind == platform::file_kind::missing ? "not there" : std::string(platform::kind_text(kind));
    seams.window.show_message("\"" + path + "\" is " + what + ": only regular files can be used.");
    return drop_action::nothing;
  }
  // The row must lie within both the list and the catalogue. A file dropped below the last row, or
  // with no archive open, falls through to opening.
  if (row && has_entries && *row < seams.list.row_count() && *row < state.cat.entries.size()) {
    mark_entry(state, seams, *row, path);
    seams.window.set_status(" File marked for replacement.");
    return drop_action::marked;
  }
  return drop_action::open_archive;
}

}  // namespace commands
