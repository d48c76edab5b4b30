// stowix-cli replace [--dry-run] ARCHIVE [--from SET...] ENTRY=FILE...: marks
// the named entries and saves exactly as the window does, without the
// question, and says where the backup went; --record writes the save's
// replacements as a mod set.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/cli/cli_commands.h"
#include "app/cli/listing_escapes.h"
#include "app/cli/mod_set_files.h"
#include "app/cli/stdin_replacement.h"
#include "commands/counted_text.h"
#include "commands/entry_matching.h"
#include "commands/mark_entry.h"
#include "commands/mod_set.h"
#include "commands/save_changes.h"
#include "commands/save_confirmation.h"
#include "platform/file_probe.h"
#include "platform/native_paths.h"
#include "platform/platform_error.h"

namespace cli {

namespace {

struct replacement {
  std::string_view selector;
  std::string file;
};

// The entry's name ends at the first "=": a file's path may hold more of them.
// The argument parser has checked that every word has one between two texts.
std::vector<replacement> replacements_of(const std::vector<std::string>& words) {
  std::vector<replacement> replacements;
  for (const std::string_view word : words) {
    const auto equals = word.find('=');
    replacements.push_back({word.substr(0, equals), std::string(word.substr(equals + 1))});
  }
  return replacements;
}

void complain_about(const std::string& what, std::string_view subject) { say(what + " " + std::string(subject)); }

}  // namespace

int run_replace(const replace_call& call) {
  console run;
  if (!open_archive(run, call.archive, call.game_directory)) return exit_failure;
  const platform::seams seams = run.seams();
  auto replacements = replacements_of(call.replacements);

  // The sets' lines come first: an ENTRY=FILE for the same entry wins.
  std::vector<commands::mod_set_line> set_lines;
  for (const std::string& set : call.from_sets) {
    read_set read = read_mod_set(seams.fs, set);
    if (read.outcome == set_reading::unusable_file) return exit_failure;
    if (read.outcome == set_reading::bad_line) return exit_usage;
    set_lines.insert(set_lines.end(), read.lines.begin(), read.lines.end());
  }
  if (call.record && std::any_of(replacements.begin(), replacements.end(), [](const replacement& r) { return r.file == "-"; })) {
    complain("-", "standard input has no file that a mod set could name");
    return exit_usage;
  }

  // "-" names standard input, read once for every entry that names it.
  std::unique_ptr<stdin_replacement> input;
  for (auto& wanted : replacements) {
    if (wanted.file != "-") continue;
    if (!input) input = stdin_replacement::read(seams.fs, call.archive);
    if (!input) return exit_failure;
    wanted.file = input->path();
  }

  // Every name and file is checked before anything is marked or written.
  bool unmatched = false;
  bool unreadable = false;
  const auto check_file = [&](const std::string& file) {
    if (seams.fs.file_exists(file)) return;
    const platform::file_probe probe = platform::probe_file(seams.fs.native_path(file));
    complain(file, probe.error.empty() ? std::strerror(EISDIR) : probe.error);
    unreadable = true;
  };
  std::vector<std::vector<std::size_t>> set_rows;
  for (const auto& line : set_lines) {
    set_rows.push_back(commands::rows_named(run.state.cat, line.entry));
    if (set_rows.back().empty()) {
      complain(escaped_name(line.entry), "not in the archive");
      unmatched = true;
    }
    check_file(line.file);
  }
  std::vector<std::vector<std::size_t>> rows;
  for (const auto& wanted : replacements) {
    rows.push_back(commands::match_entries(run.state.cat, wanted.selector));
    if (rows.back().empty()) {
      complain_about("No entry matches", wanted.selector);
      unmatched = true;
    }
    check_file(wanted.file);
  }
  if (unmatched) return exit_usage;
  if (unreadable) return exit_failure;

  // Entries that the game changed since a set was made are named; without
  // --force nothing is saved.
  if (!set_lines.empty()) {
    const auto drift = commands::drift_of(seams.fs, run.state, set_lines, set_rows);
    if (!drift) {
      complain(call.archive, "the data of the set's entries cannot be read: " + seams.fs.last_error());
      return exit_failure;
    }
    for (const commands::entry_drift& changed : *drift) {
      if (call.force && call.said == verbosity::quiet) break;  // no error: the set is applied
      const std::string name = escaped_name(run.state.cat.full_name_of(run.state.cat.entries[changed.row]));
      const std::string text = commands::drift_text(name, set_lines[changed.line].original_length, changed.now_length);
      std::fprintf(stderr, "stowix-cli: %s\n", text.c_str());
    }
    if (!drift->empty() && !call.force) {
      std::fprintf(stderr, "stowix-cli: nothing was saved; --force applies the set all the same.\n");
      return exit_failure;
    }
    if (!drift->empty() && call.said != verbosity::quiet)
      std::fprintf(stderr, "stowix-cli: the set is applied all the same (--force).\n");
  }

  for (std::size_t i = 0; i < set_rows.size(); ++i)
    for (const std::size_t row : set_rows[i]) commands::mark_entry(run.state, seams, row, set_lines[i].file);
  // A later ENTRY=FILE for the same entry wins, as marking an entry again does.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const std::size_t row : rows[i]) commands::mark_entry(run.state, seams, row, replacements[i].file);

  std::optional<std::vector<commands::mod_set_line>> recorded;
  if (call.record) {
    for (const auto& [row, file] : run.state.cat.marks()) {
      const std::string entry = run.state.cat.full_name_of(run.state.cat.entries[row]);
      if (!commands::fits_a_field(entry) || !commands::fits_a_field(file)) {
        complain(escaped_name(entry), "a name or path with a tab, line end or other control character cannot be recorded");
        return exit_usage;
      }
    }
    recorded = commands::lines_of_marks(seams.fs, run.state, *call.record);
    if (!recorded) {
      complain(call.archive, "the data of the marked entries cannot be read: " + seams.fs.last_error());
      return exit_failure;
    }
  }

  std::string backup_path;
  std::vector<std::size_t> replaced_rows;
  run.window.progress = call.said != verbosity::quiet;
  try {
    if (call.dry_run) {
      print(platform::shown_form(commands::pending_replacements(run.state, seams.fs)));
      return exit_ok;
    }
    if (commands::save_changes(run.state, seams, &backup_path, &replaced_rows) != commands::save_outcome::saved)
      return exit_failure;
  } catch (const platform::platform_error& error) {
    end_progress_line();
    say(error.what());
    return exit_failure;
  }
  end_progress_line();
  const bool loud = call.said != verbosity::quiet;
  if (call.said == verbosity::verbose)
    for (const std::size_t row : replaced_rows)
      print(escaped_name(run.state.cat.full_name_of(run.state.cat.entries[row])) + "\n");
  // The window's status line, with the count's noun in the singular for one.
  if (loud)
    print(" " + platform::shown_form(run.state.archive_path) + "  successfully altered.  " +
          commands::counted(static_cast<std::int64_t>(replaced_rows.size()), "entry was", "entries were") +
          " replaced.\n");
  if (loud) print("Backup: " + normal_form(seams.fs.native_path(backup_path)) + "\n");
  if (recorded) {
    if (!write_mod_set(seams.fs, *call.record, *recorded)) return exit_failure;
    if (loud) print("Mod set: " + normal_form(platform::shown_form(*call.record)) + "\n");
  }
  return exit_ok;
}

}  // namespace cli
