// stowix-cli check ARCHIVE: whether the archive has the packed layout that a
// save needs, naming the first problem when it has not.
#include "app/cli/cli_commands.h"
#include "archive/layout_check.h"

namespace cli {

int run_check(const check_call& call) {
  console run;
  if (!open_archive(run, call.archive)) return exit_failure;
  if (const auto problem = archive::check_layout(run.seams().fs, run.state.archive_path, run.state.cat)) {
    print(*problem + "\n");
    return exit_failure;
  }
  print("The archive has the layout that saving needs.\n");
  return exit_ok;
}

}  // namespace cli
