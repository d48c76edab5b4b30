/*
 * Lists the open archive's numbered backups as rows of a choice, each with its number, write time,
 * grouped length and how many entries differ from the open catalogue. The difference is found by
 * loading each backup without messages and comparing it with the open session. After a question
 * that warns of unsaved marks, restore_backup puts the chosen backup in the archive's place, with
 * the window's progress bar fed by its callback. The archive is then loaded again, so the
 * catalogue describes the restored file.
 */
#include "commands/backup_commands.h"

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "archive/directory_reader.h"
#include "commands/archive_comparison.h"
#include "commands/backup_list.h"
#include "commands/load_archive.h"
#include "commands/restore_backup.h"
#include "commands/status_texts.h"

namespace commands {

namespace {

// A backup's entries, read without a word to the window; nullopt for a file
// that is no archive or cannot be read whole.
std::optional<archive::session> quietly_loaded(platform::files& fs, const std::string& path) {
  // A file that cannot be opened gives nullopt before any session is built, so there is no handle
  // to close.
  const platform::file_handle file = fs.open_read(path);
  if (file == platform::no_file) return std::nullopt;
  archive::session backup;
  backup.archive_path = path;
  bool whole = false;
  // The directory is read only when the signature says pak; the catalogue is finished with
  // end_adding only when both reads succeed.
  try {
    whole = archive::read_signature(fs, file) == archive::signature_result::pak &&
            archive::read_directory(fs, file, backup.cat);
    if (whole) backup.cat.end_adding();
  } catch (const std::bad_alloc&) {
    whole = false;
  }
  // Closed after the try, both on success and after a caught allocation failure.
  fs.close(file);
  if (!whole) return std::nullopt;
  return backup;
}

// How many entries differ between the open archive and a backup, as the table shows it.
std::string difference_text(platform::files& fs, const archive::session& open, const std::string& backup_path) {
  const auto backup = quietly_loaded(fs, backup_path);
  if (!backup) return "not an archive";
  const comparison result = compare_sides(fs, {&open, {}}, {&*backup, {}});
  // Any unreadable entry makes the row say "cannot be read" instead of showing a count that would
  // leave that entry out.
  if (!result.unreadable.empty()) return "cannot be read";
  return std::to_string(result.changes.size());
}

// A comma goes before each digit whose distance from the end is a multiple of three. For 1234567
// (7 digits), commas go before k=1 and k=4, giving "1,234,567".
std::string thousands(std::int64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
    grouped += digits[k];
  }
  return grouped;
}

}  // namespace

void restore_a_backup(archive::session& state, const platform::seams& seams) {
  // With no archive open there is nothing to look for, and the command returns without a word.
  if (state.archive_path.empty()) return;
  const std::vector<backup_file> backups = backups_of(seams.fs, state.game_directory, state.archive_path);
  if (backups.empty()) {
    seams.window.show_message("There is no numbered backup of " + state.archive_path + ".");
    return;
  }

  // Every backup is compared with the archive: that reads their data.
  const std::string status_before = seams.window.status();
  seams.window.set_status(status_busy);
  platform::row_choice choice;
  choice.caption = "Restore a backup";
  choice.text = "The numbered backups of " + state.archive_path + ", oldest first. The chosen one takes the archive's place.";
  choice.columns = {"Backup", "Written", "Length (bytes)", "Entries that differ"};
  for (std::size_t k = 0; k < backups.size(); ++k) {
    const backup_file& b = backups[k];
    // Progress is k of n before each backup is compared, and the bar is ended with (0, 0) once all
    // rows are built.
    seams.window.show_progress(static_cast<std::int64_t>(k), static_cast<std::int64_t>(backups.size()));
    choice.rows.push_back({std::to_string(b.number), local_time_text(b.modified), thousands(b.length),
                           difference_text(seams.fs, state, b.path)});
  }
  seams.window.show_progress(0, 0);
  seams.window.set_status(status_before);
  // backups_of sorts oldest first, so the last row is the newest. The early return on an empty
  // list keeps size() - 1 from wrapping.
  choice.proposed = backups.size() - 1;  // the newest
  const auto chosen = seams.window.choose_row(choice);
  // A cancelled choice, or an index past the list, ends the command with nothing changed.
  if (!chosen || *chosen >= backups.size()) return;
  const backup_file& backup = backups[*chosen];

  std::string text = "Backup " + std::to_string(backup.number) + " (written " + local_time_text(backup.modified) +
                     ") takes the place of " + state.archive_path +
                     ". The archive as it is now is kept as the next numbered backup.";
  // The marks are counted in the warning because load_archive runs on this same state after the
  // restore.
  if (!state.cat.marks().empty())
    text += "\n\nThe " + std::to_string(state.cat.marks().size()) + " marked replacements are not saved.";
  text += "\n\nContinue?";
  if (seams.window.ask({text, "Restore a backup", platform::buttons::ok_cancel, {}}) != platform::answer::ok) return;

  seams.window.set_status(status_busy);
  const restore_result result =
      restore_backup(seams.fs, state.archive_path, state.game_directory, backup.number,
                     [&](std::int64_t done, std::int64_t total) { seams.window.show_progress(done, total); });
  seams.window.show_progress(0, 0);
  // For any outcome but restored, the old status comes back with restore_backup's message, and the
  // open catalogue is left as it was.
  if (result.outcome != restore_outcome::restored) {
    seams.window.set_status(status_before);
    seams.window.show_message(result.message);
    return;
  }
  // The path is copied first because load_archive gets state by reference along with the path; a
  // reference into state.archive_path could change while it is read.
  const std::string archive_path = state.archive_path;
  // A failed reload returns before the success status is written.
  if (!load_archive(state, archive_path, seams)) return;
  seams.window.set_status(" Backup " + std::to_string(backup.number) + " restored; the archive as it was is kept as " +
                          result.kept_as + ".");
}

}  // namespace commands
