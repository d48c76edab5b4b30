#include "commands/save_changes.h"

#include <functional>
#include <optional>

#include "archive/layout_check.h"
#include "archive/load_archive.h"
#include "archive/pak_writer.h"
#include "commands/archive_exchange.h"
#include "commands/save_confirmation.h"
#include "commands/save_paths.h"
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

struct closing {
  platform::files& fs;
  platform::file_handle file;
  ~closing() { fs.close(file); }
};

struct hiding_progress {
  platform::main_window& window;
  ~hiding_progress() { window.show_progress(0, 0); }
};

// Writes the new archive into the temporary file and syncs it. Empty on
// success, else what failed. Short reads and writes end the program; a
// replacement that cannot be opened throws after the temporary file is gone.
std::string write_temporary(const archive::session& state, const platform::seams& seams, const std::string& target,
                            const std::string& temporary, const archive::replacement_sizes& sizes,
                            std::int32_t& replaced) {
  platform::files& fs = seams.fs;
  // A failed open shows as a short read at the header.
  const platform::file_handle in = fs.open_read(target);
  const closing close_in{fs, in};
  // Left by a save that died: only the holder of the save lock gets here, so
  // no running save owns this name.
  fs.remove_file(temporary);
  const platform::file_handle out = fs.create_new(temporary);
  if (out == platform::no_file)
    return with_reason("the temporary file " + temporary + " could not be created", fs.last_error());

  const std::int64_t total = archive::new_archive_length(state.cat.entries, sizes);
  std::function<void(std::int64_t)> progress;
  if (total > progress_threshold) progress = [&](std::int64_t written) { seams.window.show_progress(written, total); };

  // A fatal end (a short read or write) leaves no half-written archive behind.
  const platform::on_fatal_end discard_temporary([&] {
    fs.close(out);
    fs.remove_file(temporary);
  });
  std::string problem;
  try {
    replaced = archive::write_archive(fs, in, out, state.cat, sizes, progress).replaced;
    if (!fs.copy_permissions(in, out))
      problem = with_reason("the new archive could not get the permissions of " + target, fs.last_error());
    else if (!fs.sync(out)) problem = with_reason("the new archive could not be written to disk", fs.last_error());
  } catch (const platform::platform_error&) {
    fs.close(out);
    fs.remove_file(temporary);
    throw;
  }
  fs.close(out);
  if (!problem.empty()) fs.remove_file(temporary);
  return problem;
}

}  // namespace

save_outcome save_changes(archive::session& state, const platform::seams& seams, std::string* backup_path) {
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

  // The writer reads the archive front to back by its packed layout; one that
  // is laid out otherwise would come out corrupted, so it is refused first.
  if (const auto problem = archive::check_layout(fs, target, state.cat)) {
    window.show_message("The archive cannot be saved: " + *problem + "\nNothing was changed.");
    return save_outcome::refused;
  }

  const std::string backup_directory = backup_directory_of(state.game_directory);
  fs.create_directories(backup_directory);  // a failure shows when the backup is made
  const std::string backup_base = backup_directory + file_name_of(archive_path);
  const std::int64_t backup_number = first_free_number(fs, backup_base);

  if (const std::string problem = unusable_replacement(state, fs); !problem.empty()) {
    window.show_message("The archive cannot be saved: " + problem + ".\nNothing was changed.");
    return save_outcome::refused;
  }

  const platform::question question{confirmation_text(archive_path, numbered(backup_base, backup_number)),
                                    save_caption, platform::buttons::ok_cancel,
                                    pending_replacements(state, fs)};
  if (window.ask(question) != platform::answer::ok) return save_outcome::cancelled;

  const archive::replacement_sizes sizes = measure_replacements(state, fs);
  if (const std::string problem = size_problem(state, sizes); !problem.empty()) {
    window.show_message(not_saved(problem));
    return save_outcome::refused;
  }

  window.set_status(" Writing to Pak...");
  const hiding_progress hide_progress{window};
  const std::string temporary = temporary_path_of(target);
  // An interrupt before the exchange leaves neither the half-written archive
  // nor a backup of an archive that was not replaced.
  const platform::remove_on_interrupt temporary_on_interrupt(fs, temporary);
  std::int32_t replaced = 0;
  if (const std::string problem = write_temporary(state, seams, target, temporary, sizes, replaced); !problem.empty()) {
    window.show_message(not_saved(problem));
    return save_outcome::failed;
  }
  // A save that opens the name once the new file holds it must wait for our reload.
  if (!lock.lock->cover(temporary)) {
    const std::string problem = with_reason("the new archive could not be held against other saves", fs.last_error());
    fs.remove_file(temporary);
    window.show_message(not_saved(problem));
    return save_outcome::failed;
  }

  std::optional<platform::remove_on_interrupt> backup_on_interrupt;
  const backup_result backup = make_backup(
      fs, target, backup_base, backup_number,
      [&](std::int64_t done, std::int64_t total) {
        if (total > progress_threshold) window.show_progress(done, total);
      },
      [&](const std::string& path) { backup_on_interrupt.emplace(fs, path); });
  if (!backup.problem.empty()) {
    fs.remove_file(temporary);
    window.show_message(not_saved("the backup could not be made: " + backup.problem));
    return save_outcome::failed;
  }
  bool exchanged;
  {
    // Once the new archive has the name, the backup is the only old archive:
    // an interrupt from then on must leave it. No interrupt comes between.
    const platform::interrupts_deferred until_backup_kept;
    exchanged = fs.rename_replace(temporary, target);
    if (exchanged) backup_on_interrupt.reset();
  }
  if (!exchanged) {
    std::string problem = with_reason("the new archive could not take the name " + archive_path, fs.last_error());
    fs.remove_file(temporary);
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
  archive::show_loading(archive_path, seams);
  archive::take_written_sizes(state.cat, sizes);
  archive::show_loaded(state, archive_path, seams);
  if (!on_disk) {
    window.show_message(with_reason("The archive was saved and its backup made as " + backup.path +
                                        ", but the system did not confirm that the new archive's name reached the disk",
                                    sync_problem) + ".");
    return save_outcome::failed;
  }
  window.set_status(" " + archive_path + "  successfully altered.  " + std::to_string(replaced) +
                    " entries were replaced.");
  if (backup_path) *backup_path = backup.path;
  return save_outcome::saved;
}

}  // namespace commands
