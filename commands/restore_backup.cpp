/*
 * Restores a numbered backup under the archive's save lock. The backup is checked as a whole PAK
 * whose layout a save could write. It is then copied into the save's temporary name, synced and
 * given the archive's permissions. The archive as it is now is kept as the next free numbered
 * backup, and the copy then replaces the archive's target in one rename. Until the rename, every
 * failure removes the copy and the kept backup, so the archive stays as it was. Interrupt guards
 * remove them too if the run is cut off before the rename. Each result carries a whole sentence,
 * and kept_as is set once the archive has been kept.
 */
#include "commands/restore_backup.h"

#include <optional>

#include "archive/block_copy.h"
#include "archive/catalogue.h"
#include "archive/directory_reader.h"
#include "archive/layout_check.h"
#include "commands/archive_exchange.h"
#include "commands/save_paths.h"
#include "platform/interrupts.h"

namespace commands {

namespace {

// with_reason("x", "") gives "x"; with_reason("x", "denied") gives "x (denied)".
std::string with_reason(const std::string& what, const std::string& reason) {
  return reason.empty() ? what : what + " (" + reason + ")";
}

// kept_as stays empty: no backup of the archive remains.
restore_result not_restored(restore_outcome outcome, const std::string& reason) {
  return {outcome, reason + ". The archive is unchanged.", {}};
}

// Why the backup cannot take the archive's place; empty when it can.
std::string unusable_backup(platform::files& fs, const std::string& backup) {
  // The backup is closed before the layout check, which works from the backup's path.
  const platform::file_handle file = fs.open_read(backup);
  if (file == platform::no_file) return with_reason("the backup " + backup + " cannot be read", fs.last_error());
  archive::catalogue cat;
  const auto signature = archive::read_signature(fs, file);
  // The directory is read only when the signature is PAK's.
  const bool whole = signature == archive::signature_result::pak && archive::read_directory(fs, file, cat);
  fs.close(file);
  if (signature != archive::signature_result::pak) return "the backup " + backup + " is not a PAK archive";
  if (!whole) return "the backup " + backup + " is cut short or cannot be read";
  if (const auto problem = archive::check_layout(fs, backup, cat)) return "the backup " + backup + ": " + *problem;
  return {};
}

// The backup's bytes in a new file at `copy`, synced, with the archive's
// permissions; empty when done, else what failed (and the copy is gone).
std::string copy_backup(platform::files& fs, const std::string& backup, const std::string& target,
                        const std::string& copy,
                        const std::function<void(std::int64_t, std::int64_t)>& progress) {
  // The archive is opened only so that its permissions can be copied onto the new file.
  const platform::file_handle from = fs.open_read(backup);
  const platform::file_handle archive = fs.open_read(target);
  const platform::file_handle to = fs.create_new(copy);
  std::string problem;
  // All three opens are made first, so one message covers a failure of any of them.
  if (from == platform::no_file || archive == platform::no_file || to == platform::no_file) {
    problem = with_reason("the copy of the backup could not be made", fs.last_error());
  } else {
    const std::int64_t length = fs.size_of(from);
    std::int64_t done = 0;
    // Both the backup and the copy are worked from offset 0.
    archive::copy_cursor cursor{from, 0, to, 0};
    // Where the file system shares blocks, the copy shares the backup's.
    archive::block_sharing sharing{fs.share_unit(from, to)};
    // done adds up each chunk that is copied, so progress hears the running total against the
    // backup's length.
    const auto status = archive::copy_bytes(
        fs, cursor, length,
        [&](std::int64_t bytes) {
          done += bytes;
          if (progress) progress(done, length);
        },
        &sharing);
    // A negative length from size_of counts as failed here, after copy_bytes has run.
    if (length < 0 || status != archive::copy_status::done)
      problem = with_reason("the backup could not be copied", fs.last_error());
    else if (!fs.copy_permissions(archive, to))
      problem = with_reason("the copy could not get the archive's permissions", fs.last_error());
    else if (!fs.sync(to))
      problem = with_reason("the copy could not be written to disk", fs.last_error());
  }
  // Each handle that did open is closed, on success and on failure.
  for (const platform::file_handle file : {from, archive, to})
    if (file != platform::no_file) fs.close(file);
  // The copy is removed only when create_new made it here.
  if (!problem.empty() && to != platform::no_file) fs.remove_file(copy);
  return problem;
}

}  // namespace

restore_result restore_backup(platform::files& fs, const std::string& archive_path, const std::string& game_directory,
                              std::int64_t number, const std::function<void(std::int64_t, std::int64_t)>& progress) {
  const std::string base = backup_directory_of(game_directory) + file_name_of(archive_path);
  const std::string backup = numbered(base, number);
  // Numbers below 1 are refused before anything is opened or locked.
  if (number < 1 || !fs.file_exists(backup))
    return {restore_outcome::no_such_backup, "There is no backup " + backup + ". The archive is unchanged.", {}};

  // Through a link the linked file takes the backup's bytes, as a save writes it.
  const std::string target = fs.link_target(archive_path);
  // The lock is held for the rest of the restore; busy means another save holds it, and any other
  // status that is not held means the archive could not be opened.
  const platform::save_lock_result lock = fs.lock_for_save(target);
  if (lock.status == platform::lock_status::busy)
    return not_restored(restore_outcome::refused, "The archive " + archive_path + " is being saved by another window or program");
  if (lock.status != platform::lock_status::held)
    return not_restored(restore_outcome::refused,
                        with_reason("The archive " + archive_path + " could not be opened", fs.last_error()));
  // The backup is checked under the lock, just before it is copied.
  if (const std::string problem = unusable_backup(fs, backup); !problem.empty())
    return not_restored(restore_outcome::refused, "The backup cannot be restored: " + problem);

  // The temporary name of a save: under the lock nobody else writes it, and
  // one left by a dead save or restore is worth nothing.
  const std::string copy = temporary_path_of(target);
  if (fs.file_exists(copy)) fs.remove_file(copy);
  // From here an interrupt removes the copy.
  const platform::remove_on_interrupt copy_on_interrupt(fs, copy);
  if (const std::string problem = copy_backup(fs, backup, target, copy, progress); !problem.empty())
    return not_restored(restore_outcome::failed, "The backup was not restored: " + problem);
  // The save lock is made to cover the copy too; when it cannot be, the copy is removed and the
  // archive stays.
  if (!lock.lock->cover(copy)) {
    const std::string problem = with_reason("the copy could not be held against saves", fs.last_error());
    fs.remove_file(copy);
    return not_restored(restore_outcome::failed, "The backup was not restored: " + problem);
  }

  std::optional<platform::remove_on_interrupt> kept_on_interrupt;
  // No progress callback is given; as soon as the kept backup has a path, a guard is set up to
  // remove it on an interrupt.
  const backup_result kept = make_backup(fs, target, base, first_free_number(fs, base), {},
                                         [&](const std::string& path) { kept_on_interrupt.emplace(fs, path); });
  // Only the copy exists here, so removing it leaves everything as it was.
  if (!kept.problem.empty()) {
    fs.remove_file(copy);
    return not_restored(restore_outcome::failed, "The backup was not restored: the archive could not be kept as a backup: " + kept.problem);
  }
  bool exchanged;
  {
    // Once the copy has the name, the kept backup is the only old archive.
    const platform::interrupts_deferred until_kept;
    // On success the guard is dropped, so that an interrupt after the rename leaves the kept
    // backup in place.
    exchanged = fs.rename_replace(copy, target);
    if (exchanged) kept_on_interrupt.reset();
  }
  if (!exchanged) {
    std::string problem = with_reason("the copy could not take the name " + archive_path, fs.last_error());
    fs.remove_file(copy);
    // When the kept backup cannot be removed, the message tells where it stays.
    if (!fs.remove_file(kept.path)) problem += "; " + kept.path + ", a copy of the unchanged archive, stays";
    return not_restored(restore_outcome::failed, "The backup was not restored: " + problem);
  }
  // The rename has already happened, so this failure still reports kept_as.
  if (!fs.sync_directory(directory_of(target)))
    return {restore_outcome::failed,
            with_reason("The backup was restored and the archive kept as " + kept.path +
                            ", but the system did not confirm that the name reached the disk",
                        fs.last_error()) + ".",
            kept.path};
  // message stays empty on success.
  return {restore_outcome::restored, {}, kept.path};
}

}  // namespace commands
