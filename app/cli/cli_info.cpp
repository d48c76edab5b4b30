// stowix-cli info ARCHIVE ENTRY: the window's report on the first entry that
// ENTRY names, on standard output.
#include <cstdio>

#include "app/cli/cli_commands.h"
#include "app/cli/listing_escapes.h"
#include "commands/entry_matching.h"
#include "commands/entry_report.h"

namespace cli {

int run_info(arguments args) {
  if (args.size() != 2) {
    print_usage(false);
    return exit_usage;
  }
  console run;
  if (!open_archive(run, std::string(args[0]))) return exit_failure;
  const auto rows = commands::match_entries(run.state.cat, args[1]);
  if (rows.empty()) {
    std::fprintf(stderr, "No entry matches %.*s\n", static_cast<int>(args[1].size()), args[1].data());
    return exit_usage;
  }
  // The report on a one-entry copy whose path and name are escaped.
  archive::session shown;
  shown.archive_path = run.state.archive_path;
  shown.game_directory = run.state.game_directory;
  shown.decimal_separator = run.state.decimal_separator;
  shown.cat.entries.push_back(escaped_entry(run.state.cat.entries[rows.front()]));
  print(commands::entry_report(shown, 0));
  print("\n");
  return exit_ok;
}

}  // namespace cli
