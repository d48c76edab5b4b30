// stowix-cli replace [--dry-run] ARCHIVE ENTRY=FILE...: marks the named
// entries and saves exactly as the window does, without the question, and
// says where the backup went.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/cli/cli_commands.h"
#include "app/cli/stdin_replacement.h"
#include "commands/entry_matching.h"
#include "commands/mark_entry.h"
#include "commands/save_changes.h"
#include "commands/save_confirmation.h"
#include "platform/file_probe.h"
#include "platform/platform_error.h"

namespace cli {

namespace {

// The path as the user would write it: "a/./b" and "a//b" as "a/b". A ".."
// stays: after a link it does not lead back where the text says.
std::string normal_form(const std::string& path) {
#ifdef _WIN32
  constexpr char separator = '\\';
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
#else
  constexpr char separator = '/';
  const auto is_separator = [](char c) { return c == '/'; };
#endif
  std::string shown;
  std::size_t at = 0;
  while (at < path.size() && is_separator(path[at])) shown += separator, ++at;  // a root, or "\\server"
  const bool device_form = shown.size() == 2;  // "\\.\" and "\\?\" keep their first component
  for (bool first = true; at < path.size(); first = false) {
    std::size_t end = at;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view part(path.data() + at, end - at);
    if (part != "." || (first && device_form)) {
      if (!shown.empty() && !is_separator(shown.back())) shown += separator;
      shown += part;
    }
    at = end;
    while (at < path.size() && is_separator(path[at])) ++at;
  }
  return shown.empty() ? std::string(".") : shown;
}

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

void complain_about(const std::string& what, std::string_view subject) {
  std::fprintf(stderr, "%s %.*s\n", what.c_str(), static_cast<int>(subject.size()), subject.data());
}

}  // namespace

int run_replace(const replace_call& call) {
  console run;
  if (!open_archive(run, call.archive, call.game_directory)) return exit_failure;
  const platform::seams seams = run.seams();
  auto replacements = replacements_of(call.replacements);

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
  std::vector<std::vector<std::size_t>> rows;
  for (const auto& wanted : replacements) {
    rows.push_back(commands::match_entries(run.state.cat, wanted.selector));
    if (rows.back().empty()) {
      complain_about("No entry matches", wanted.selector);
      unmatched = true;
    }
    if (!seams.fs.file_exists(wanted.file)) {
      const platform::file_probe probe = platform::probe_file(wanted.file);
      complain(wanted.file, probe.error.empty() ? std::strerror(EISDIR) : probe.error);
      unreadable = true;
    }
  }
  if (unmatched) return exit_usage;
  if (unreadable) return exit_failure;

  // A later ENTRY=FILE for the same entry wins, as marking an entry again does.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const std::size_t row : rows[i]) commands::mark_entry(run.state, seams, row, replacements[i].file);

  std::string backup_path;
  try {
    if (call.dry_run) {
      print(commands::pending_replacements(run.state, seams.fs));
      return exit_ok;
    }
    if (commands::save_changes(run.state, seams, &backup_path) != commands::save_outcome::saved) return exit_failure;
  } catch (const platform::platform_error& error) {
    end_progress_line();
    std::fprintf(stderr, "%s\n", error.what());
    return exit_failure;
  }
  end_progress_line();
  print(run.window.status() + "\n");
  print("Backup: " + normal_form(seams.fs.native_path(backup_path)) + "\n");
  return exit_ok;
}

}  // namespace cli
