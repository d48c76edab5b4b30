/*
 * Prepares a drag of the selected rows. Their entries are written flat into a freshly emptied
 * folder by the shared extraction walk, then the native paths of the files that now exist there
 * are returned. The row count and total data bytes are checked against fixed limits before
 * anything is written. remove_drag_folder deletes the folder and all it holds.
 */
#include "commands/drag_out.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "archive/entry_name_safety.h"
#include "commands/extraction_walk.h"
#include "platform/utf8_paths.h"

namespace commands {

std::vector<std::string> write_for_drag(const archive::session& state, const platform::seams& seams,
                                        const std::string& folder) {
  std::vector<std::size_t> rows = seams.list.selected_rows();
  // Rows past either the list or the catalogue are dropped, so entries[row] stays in range when
  // the two counts disagree.
  const std::size_t usable = std::min(seams.list.row_count(), state.cat.entries.size());
  std::erase_if(rows, [&](std::size_t row) { return row >= usable; });
  if (rows.empty() || folder.empty()) return {};
  std::int64_t bytes = 0;
  for (const std::size_t row : rows) bytes += state.cat.entries[row].data_size;
  // The limits are checked before the folder is touched: 1001 rows, or data over 1 GiB, set the
  // status line and write nothing.
  if (rows.size() > drag_entry_limit || bytes > drag_byte_limit) {
    seams.window.set_status(drag_too_large_status);
    return {};
  }
  // The folder is emptied first so files from an earlier drag cannot pass the existence check
  // below.
  remove_drag_folder(folder);
  if (!seams.fs.create_directories(folder)) {
    seams.window.show_message("The folder \"" + folder + "\" for the drag cannot be created: " + seams.fs.last_error());
    return {};
  }
  std::string failures;
  extraction_options options;
  options.mode = target_mode::chosen_flat;
  options.chosen_directory = folder;
  options.overwrite = overwrite_policy::no;  // two entries of one name: the first is dragged
  // Failures are gathered into one text and shown once, after the walk.
  options.on_failure = [&](const std::string& name, const archive::extraction_failure& why) {
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on "text" + a temporary string.
    failures += '\n';
    failures += archive::printable_name_of(name);
    failures += ": ";
    failures += why.message;
  };
  extract_rows(state, seams, rows, options);  // unsafe names are refused and told there
  if (!failures.empty()) seams.window.show_message("These entries could not be written for the drag:" + failures);

  std::vector<std::string> files;
  for (const std::size_t row : rows) {
    const std::string file =
        seams.fs.native_path(folder + "\\" + std::string(state.cat.name_of(state.cat.entries[row])));
    // A row counts only if its name was safe to write and its file now exists. The back() check
    // drops only adjacent repeats; the sort and unique below remove the rest.
    if (archive::is_safe_to_write(state.cat.path_of(state.cat.entries[row]), state.cat.name_of(state.cat.entries[row])) &&
        seams.fs.file_exists(file) && (files.empty() || files.back() != file))
      files.push_back(file);
  }
  // Entries of one name share one file: it is dragged once.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

void remove_drag_folder(const std::string& folder) {
  // An empty folder name removes nothing. Removal errors go into the error code, so leftovers
  // neither throw nor get reported.
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::remove_all(platform::path_of_text(folder), error);
}

}  // namespace commands
