// stowix-cli info ARCHIVE ENTRY...: the window's report on each entry that
// an ENTRY names, on standard output, an empty line between reports.
#include <cstdio>

#include "app/cli/cli_commands.h"
#include "app/cli/listing_escapes.h"
#include "commands/entry_matching.h"
#include "commands/entry_report.h"
#include "platform/native_paths.h"

namespace cli {

int run_info(const info_call& call) {
  console run;
  if (!open_archive(run, call.archive, call.game_directory)) return exit_failure;
  bool all_matched = true;
  bool first = true;
  for (const std::string& selector : call.entries) {
    const auto rows = commands::match_entries(run.state.cat, selector);
    if (rows.empty()) {
      say("No entry matches " + selector);
      all_matched = false;
    }
    for (const std::size_t row : rows) {
      if (!first) print("\n");
      first = false;
      // The run ends here, so the entries may take their escaped names.
      archive::catalogue& cat = run.state.cat;
      const archive::entry_type& entry = cat.entries[row];
      cat.rename(row, escaped_path(cat.path_of(entry)), escaped_name(cat.name_of(entry)));
      print(platform::shown_form(commands::entry_report(run.state, row)));
      print("\n");
    }
  }
  return all_matched ? exit_ok : exit_usage;
}

}  // namespace cli
