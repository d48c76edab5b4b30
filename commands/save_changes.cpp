#include "commands/save_changes.h"

#include <functional>
#include <optional>

#include "archive/layout_check.h"
#include "commands/load_archive.h"
#include "archive/pak_writer.h"
#include "commands/archive_exchange.h"
#include "commands/marked_files.h"
#include "commands/save_confirmation.h"
#include "commands/save_paths.h"
#include "commands/save_temporary.h"
#include "platform/fatal.h"
#include "platform/interrupts.h"
#include "platform/platform_error.h"

namespace commands {

namespace {

// Below this a save is over before a progress bar would be seen.
constexpr std::int64_t progress_threshold = 8 << 20;

std::string not_saved(const std::string& reason) {
  return "The archive was not saved: " + reason + ".\nThe archive is unchanged and the marks are kept.";
}

std::string with_reason(const std::string& what, const std::string& reason) {
  return reason.empty() ? what : what + " (" + reason + ")";
}

// The size pass: the size of every marked entry's file now; keep_entry for
// an unmarked entry and for one whose file is gone (it is saved unchanged).
// The catalogue is left as it is, so that a save that does not happen keeps every mark.
archive::replacement_sizes measure_replacements(const archive::session& state, platform::files& fs) {
  archive::replacement_sizes sizes(state.cat.entries.size(), archive::keep_entry);
  for (const auto& [row, file] : state.cat.marks())
    if (const auto size = fs.file_size(file)) sizes[row] = *size;
  return sizes;
}

// The first marked entry whose replacement is there but no regular file (a
// pipe would give no size and a device no end), as a sentence; empty when none.
std::string unusable_replacement(const archive::session& state, platform::files& fs) {
  for (const auto& [row, file] : state.cat.marks()) {
    const platform::file_kind kind = fs.kind_of(file);
    if (kind == platform::file_kind::missing || kind == platform::file_kind::regular) continue;
    return "the replacement of " + state.cat.full_name_of(state.cat.entries[row]) + ", " + file + ", is " +
           std::string(platform::kind_text(kind)) + ", not a regular file";
  }
  return {};
}

// Why the new archive cannot be written within the 32-bit fields; empty when it can.
std::string size_problem(const archive::session& state, const archive::replacement_sizes& sizes) {
  for (std::size_t k = 0; k < sizes.size(); ++k)
    if (sizes[k] > archive::largest_pak_size)
      return "the file " + state.cat.replacement_of(k) + " is " + std::to_string(sizes[k]) +
             " bytes long; an entry must stay below 2 GiB (2147483648 bytes)";
  const std::int64_t length = archive::new_archive_length(state.cat.entries, sizes);
  if (length > archive::largest_pak_size)
    return "the new archive would be " + std::to_string(length) +
           " bytes long; an archive must stay below 2 GiB (2147483648 bytes)";
  return {};
}

// A mark that names the file the save writes the new archive into, as a
// sentence; empty when none does. Such a file would be lost.
std::string marked_temporary(const archive::session& state, platform::files& fs, const std::string& temporary) {
  const auto row = mark_naming(state.cat, fs, temporary);
  if (!row) return {};
  return "the replacement of " + state.cat.full_name_of(state.cat.entries[*row]) + ", " +
         state.cat.replacement_of(*row) + ", is " + temporary + ", the file that the save writes the new archive into";
}

struct closing {
  platform::files& fs;
  platform::file_handle file;
  ~closing() { now(); }
  void now() {
    fs.close(file);
    file = platform::no_file;
  }
};

struct hiding_progress {
  platform::main_window& window;
  ~hiding_progress() { window.show_progress(0, 0); }
};

// The archive as the save found it under its lock: it must stand just so
// until its name changes hands, or the new archive would be made from, and
// put in place of, something that the layout check never saw.
struct archive_watch {
  platform::files& fs;
  std::string path;
  platform::file_stamp noted;
  archive::carried_digest carried = 0;

  // Whether the archive's name still holds that file, as it was. After a
  // backup made as a second name (which moves the change time) the change
  // time is left out.
  bool stands(bool change_time = true) const {
    const auto now = fs.stamp_of_name(path, platform::follow_links::yes);
    if (!now) return false;
    return change_time ? *now == noted
                       : now->identity == noted.identity && now->size == noted.size && now->modified == noted.modified;
  }
};

std::string changed_during_save(const std::string& archive_path) {
  return not_saved("another program changed " + archive_path + " during the save");
}

// Why the replacement of `row` came up short, as the message that names it.
std::string short_replacement(const archive::session& state, platform::files& fs, std::size_t row,
                              std::int64_t measured) {
  const std::string& file = state.cat.replacement_of(row);
  const std::string reason = fs.last_error();
  const auto now = fs.file_size(file);
  std::string why;
  if (now && *now < measured)
    why = "it became shorter during the save (" + std::to_string(*now) + " bytes, " + std::to_string(measured) +
          " when the save began)";
  else if (!now)
    why = "it was removed during the save";
  else
    why = with_reason("it could not be read", reason);
  return "Error reading the file " + file + ": " + why +
         ".\nThe archive was not saved and is unchanged; the marks are kept.";
}

struct written_archive {
  std::string problem;  // the whole message; empty when the new archive is complete and synced
  std::int32_t replaced = 0;
};

// Writes the new archive into the temporary file, syncs it, reads its
// directory back, and checks that the archive stood still meanwhile. A short
// write ends the program; a replacement that cannot be opened throws; the
// temporary file stays for the caller to remove.
written_archive write_temporary(const archive::session& state, const platform::seams& seams,
                                const std::string& archive_path, const archive_watch& watch,
                                const save_temporary& temporary, const archive::replacement_sizes& sizes) {
  platform::files& fs = seams.fs;
  written_archive result;
  // Read through the archive's own handle: on Windows it may be the only one allowed.
  const archive::archive_rows from_archive = marks_naming_file(state.cat, fs, watch.path);
  // A failed open shows as a short read at the header.
  const platform::file_handle in = fs.open_read(watch.path);
  closing close_in{fs, in};
  const platform::file_handle out = temporary.handle;
  closing close_out{fs, out};

  const std::int64_t total = archive::new_archive_length(state.cat.entries, sizes);
  std::function<void(std::int64_t)> progress;
  if (total > progress_threshold) progress = [&](std::int64_t written) { seams.window.show_progress(written, total); };

  const archive::write_result written = archive::write_archive(fs, in, out, state.cat, sizes, progress, from_archive);
  // The file read must be the one checked, as it was then (not another
  // one put under the name before the open).
  const auto in_stamp = in == platform::no_file ? std::nullopt : fs.stamp_of(in);
  const bool read_what_was_checked = in == platform::no_file || (in_stamp && *in_stamp == watch.noted);
  if (written.short_read_in == archive::short_read::replacement) {
    result.problem = short_replacement(state, fs, written.short_row, sizes[written.short_row]);
    return result;
  }
  if (written.short_read_in == archive::short_read::archive) {
    if (read_what_was_checked && watch.stands()) platform::fatal_end(platform::msg_error_reading);
    result.problem = changed_during_save(archive_path);
    return result;
  }
  result.replaced = written.replaced;
  const bool permissions_taken = fs.copy_permissions(in, out);
  close_in.now();  // on Windows nobody else may open the archive while we hold it
  if (!permissions_taken)
    result.problem = not_saved(with_reason("the new archive could not get the permissions of " + archive_path,
                                           fs.last_error()));
  else if (!fs.sync(out))
    result.problem = not_saved(with_reason("the new archive could not be written to disk", fs.last_error()));
  if (!result.problem.empty()) return result;

  // What the new archive must hold, read back from the disk. Blocks that it
  // shares with the old archive are read like the ones written: through the
  // new file, and compared byte for byte with what it must hold.
  close_out.now();
  archive::carried_digest carried = 0;
  const auto unlike = archive::check_written(fs, temporary.path, state.cat, sizes, &carried);
  if (!read_what_was_checked || !watch.stands())
    result.problem = changed_during_save(archive_path);
  else if (unlike || carried != watch.carried)
    result.problem = not_saved("the new archive " + temporary.path + " did not read back as it was written" +
                               (unlike ? ": " + unlike->substr(0, unlike->find_last_not_of('.') + 1) : std::string()));
  return result;
}

}  // namespace

save_outcome save_changes(archive::session& state, const platform::seams& seams, std::string* backup_path,
                          std::vector<std::size_t>* replaced_rows) {
  if (state.archive_path.empty()) return save_outcome::refused;
  platform::files& fs = seams.fs;
  platform::main_window& window = seams.window;
  const std::string archive_path = state.archive_path;  // the reload replaces the session's copy
  // Through a link the linked file is rewritten and the link stays; the
  // window and every message keep the path that the user opened.
  const std::string target = fs.link_target(archive_path);

  const platform::save_lock_result lock = fs.lock_for_save(target);
  if (lock.status == platform::lock_status::busy) {
    window.show_message("The archive " + archive_path +
                        " is being saved by another window or program and cannot be saved now.\nNothing was changed.");
    return save_outcome::refused;
  }
  if (lock.status != platform::lock_status::held) {
    window.show_message(with_reason("The archive " + archive_path + " cannot be saved: it could not be opened", fs.last_error()) +
                        ".\nNothing was changed.");
    return save_outcome::refused;
  }

  // Noted before the layout is checked, under the lock: what the check sees
  // must be what the writer reads and what the backup keeps.
  const auto noted = fs.stamp_of_name(target, platform::follow_links::yes);
  if (!noted) {
    window.show_message(with_reason("The archive " + archive_path + " cannot be saved: it could not be examined",
                                    fs.last_error()) + ".\nNothing was changed.");
    return save_outcome::refused;
  }
  archive_watch watch{fs, target, *noted};
  // The writer reads the archive front to back by its packed layout; one that
  // is laid out otherwise would come out corrupted, so it is refused first.
  if (const auto problem = archive::check_layout(fs, target, state.cat, &watch.carried)) {
    window.show_message("The archive cannot be saved: " + *problem + "\nNothing was changed.");
    return save_outcome::refused;
  }

  const std::string backup_directory = backup_directory_of(state.game_directory);
  fs.create_directories(backup_directory);  // a failure shows when the backup is made
  const std::string backup_base = backup_directory + file_name_of(archive_path);
  const std::int64_t backup_number = first_free_number(fs, backup_base);

  std::string problem = unusable_replacement(state, fs);
  if (problem.empty()) problem = marked_temporary(state, fs, temporary_path_of(target));
  if (!problem.empty()) {
    window.show_message("The archive cannot be saved: " + problem + ".\nNothing was changed.");
    return save_outcome::refused;
  }

  const platform::question question{confirmation_text(archive_path, numbered(backup_base, backup_number)),
                                    save_caption, platform::buttons::ok_cancel,
                                    pending_replacements(state, fs)};
  if (window.ask(question) != platform::answer::ok) return save_outcome::cancelled;

  const archive::replacement_sizes sizes = measure_replacements(state, fs);
  if (problem = size_problem(state, sizes); !problem.empty()) {
    window.show_message(not_saved(problem));
    return save_outcome::refused;
  }

  window.set_status(" Writing to Pak...");
  const hiding_progress hide_progress{window};
  // The temporary file is guarded from its making: an interrupt or a fatal
  // end before the exchange leaves neither the half-written archive nor a
  // backup of an archive that was not replaced.
  const save_temporary temporary = create_save_temporary(fs, target, state.cat);
  if (temporary.handle == platform::no_file) {
    window.show_message(not_saved(with_reason("the temporary file " + temporary.path + " could not be created",
                                              fs.last_error())));
    return save_outcome::failed;
  }
  const auto fail = [&](const std::string& message) {
    fs.remove_file(temporary.path);
    window.show_message(message);
    return save_outcome::failed;
  };
  written_archive written;
  try {
    written = write_temporary(state, seams, archive_path, watch, temporary, sizes);
  } catch (const platform::platform_error&) {
    fs.remove_file(temporary.path);
    throw;
  }
  if (!written.problem.empty()) return fail(written.problem);
  // A save that opens the name once the new file holds it must wait for our reload.
  if (!lock.lock->cover(temporary.path))
    return fail(not_saved(with_reason("the new archive could not be held against other saves", fs.last_error())));

  std::optional<platform::remove_on_interrupt> backup_on_interrupt;
  const backup_result backup = make_backup(
      fs, target, backup_base, backup_number,
      [&](std::int64_t done, std::int64_t total) {
        if (total > progress_threshold) window.show_progress(done, total);
      },
      [&](const std::string& path) { backup_on_interrupt.emplace(fs, path); });
  if (!backup.problem.empty()) return fail(not_saved("the backup could not be made: " + backup.problem));
  // The backup may be a second name of the archive, which moves its change time.
  if (!watch.stands(false)) {
    fs.remove_file(backup.path);
    return fail(changed_during_save(archive_path));
  }
  bool exchanged;
  {
    // Once the new archive has the name, the backup is the only old archive:
    // an interrupt from then on must leave it. No interrupt comes between.
    const platform::interrupts_deferred until_backup_kept;
    exchanged = fs.rename_replace(temporary.path, target);
    if (exchanged) backup_on_interrupt.reset();
  }
  if (!exchanged) {
    std::string problem = with_reason("the new archive could not take the name " + archive_path, fs.last_error());
    fs.remove_file(temporary.path);
    // Where another program holds the archive open, Windows removes no other
    // name of it either: the backup then stays, and the user is told where.
    if (!fs.remove_file(backup.path))
      problem += "; the backup made for it, a copy of the unchanged archive, stays as " + backup.path;
    window.show_message(not_saved(problem));
    return save_outcome::failed;
  }
  const bool on_disk = fs.sync_directory(directory_of(target));
  const std::string sync_problem = on_disk ? std::string() : fs.last_error();

  // The catalogue becomes that of the new archive, as loading it would make it.
  commands::show_loading(archive_path, seams);
  archive::take_written_sizes(state.cat, sizes);
  commands::show_loaded(state, archive_path, seams);
  if (!on_disk) {
    window.show_message(with_reason("The archive was saved and its backup made as " + backup.path +
                                        ", but the system did not confirm that the new archive's name reached the disk",
                                    sync_problem) + ".");
    return save_outcome::failed;
  }
  window.set_status(" " + archive_path + "  successfully altered.  " + std::to_string(written.replaced) +
                    " entries were replaced.");
  if (backup_path) *backup_path = backup.path;
  if (replaced_rows) {
    replaced_rows->clear();
    for (std::size_t row = 0; row < sizes.size(); ++row)
      if (sizes[row] != archive::keep_entry) replaced_rows->push_back(row);
  }
  return save_outcome::saved;
}

}  // namespace commands
