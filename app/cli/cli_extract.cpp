// stowix-cli extract ARCHIVE [ENTRY...]: writes entries out as files, through
// the same walk as the window's extraction commands, or their data to
// standard output.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/cli/cli_commands.h"
#include "app/cli/entry_data_output.h"
#include "archive/entry_name_safety.h"
#include "commands/counted_text.h"
#include "commands/entry_matching.h"
#include "commands/extraction_walk.h"
#include "platform/console.h"

namespace cli {

namespace {

// Asks the overwrite question on the terminal: standard error for the
// question, standard input for the answer. No answer counts as cancel.
class terminal_window : public console_window {
 public:
  platform::answer ask(const platform::question& q) override {
    end_progress_line();
    for (;;) {
      std::fprintf(stderr, "%s [y]es, [n]o, [c]ancel: ", q.text.c_str());
      std::fflush(stderr);
      std::string reply;
      if (!std::getline(std::cin, reply)) return platform::answer::cancel;
      if (reply == "y" || reply == "yes") return platform::answer::yes;
      if (reply == "n" || reply == "no") return platform::answer::no;
      if (reply == "c" || reply == "cancel") return platform::answer::cancel;
    }
  }
};

// The rows that the selectors name (all rows when none are given), less
// those that an exclusion names, in catalogue order.
std::vector<std::size_t> rows_of(const archive::catalogue& cat, const extract_call& call, bool& all_matched) {
  std::vector<std::size_t> rows;
  if (call.entries.empty()) {
    rows.resize(cat.entries.size());
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = k;
  }
  for (const std::string& selector : call.entries) {
    const auto matched = commands::match_entries(cat, selector);
    if (matched.empty()) {
      say("No entry matches " + selector);
      all_matched = false;
    }
    rows.insert(rows.end(), matched.begin(), matched.end());
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

  std::vector<std::size_t> excluded;
  for (const std::string& pattern : call.excludes) {
    const auto matched = commands::match_entries(cat, pattern);
    excluded.insert(excluded.end(), matched.begin(), matched.end());
  }
  std::sort(excluded.begin(), excluded.end());
  std::vector<std::size_t> kept;
  std::set_difference(rows.begin(), rows.end(), excluded.begin(), excluded.end(), std::back_inserter(kept));
  return kept;
}

}  // namespace

int run_extract(const extract_call& call) {
  console run;
  if (!open_archive(run, call.archive, call.game_directory)) return exit_failure;

  bool all_matched = true;
  const auto rows = rows_of(run.state.cat, call, all_matched);
  if (call.to_stdout) {
    const bool whole = write_entry_data(run.state, platform::system_files(), rows);
    if (!whole) return exit_failure;
    return all_matched ? exit_ok : exit_usage;
  }

  commands::extraction_options options;
  if (call.original) {
    options.mode = commands::target_mode::original;
  } else {
    options.mode = call.flat ? commands::target_mode::chosen_flat : commands::target_mode::chosen_tree;
    options.chosen_directory = call.directory.value_or(".");
  }
  // Without a terminal nobody can answer, so existing files are kept.
  options.overwrite = call.overwrite.value_or(platform::is_terminal(platform::standard_stream::input)
                                                  ? commands::overwrite_policy::ask
                                                  : commands::overwrite_policy::no);

  // An entry that cannot be written is named with the reason, and the run goes on.
  options.on_failure = [](const std::string& full_name, const archive::extraction_failure& failure) {
    std::string reason(failure.message);
    if (!failure.reason.empty()) reason += " (" + failure.reason + ")";
    complain(archive::printable_name_of(full_name), reason);
  };
  // New small files are written by a few threads: making files costs the
  // system more than anything else in a run of many small entries.
  options.writers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);

  if (call.said == verbosity::verbose)
    options.on_written = [](const std::string& target) {
      end_progress_line();
      print(printable_path(target) + "\n");
    };

  terminal_window window;
  window.progress = call.said != verbosity::quiet;
  const auto outcome = commands::extract_rows(run.state, {platform::system_files(), run.list, window}, rows, options);

  end_progress_line();
  if (outcome.cancelled) say(commands::cancelled_status);
  if (call.said != verbosity::quiet) {
    if (call.original) print("Extracted under " + platform::system_files().native_path(run.state.game_directory) + "\n");
    print(commands::counted(outcome.written, "file", "files") + " written, " +
          commands::counted(outcome.left_alone, "existing file", "existing files") + " left alone, " +
          commands::counted(outcome.refused, "entry", "entries") + " refused.\n");
    if (outcome.kept_earlier != 0)
      print(commands::counted(outcome.kept_earlier, "entry", "entries") +
            " left alone: an earlier entry wrote the same file.\n");
    if (outcome.failed != 0)
      print(commands::counted(outcome.failed, "entry", "entries") + " could not be written.\n");
  }
  if (outcome.cancelled || outcome.refused != 0 || outcome.failed != 0) return exit_failure;
  return all_matched ? exit_ok : exit_usage;
}

}  // namespace cli
