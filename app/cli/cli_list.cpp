// stowix-cli list ARCHIVE: every entry's row as the list holds it after loading,
// one line each whatever the names hold (see listing_escapes.h).
#include "app/cli/cli_commands.h"
#include "app/cli/listing_escapes.h"

namespace cli {

int run_list(arguments args) {
  if (args.size() != 1) {
    print_usage(false);
    return exit_usage;
  }
  console run;
  if (!open_archive(run, std::string(args[0]))) return exit_failure;

  std::string out;
  out.reserve(1 << 20);
  for (const auto& entry : run.state.cat.entries) {
    if (needs_escaping(entry))
      archive::append_row_text(out, escaped_entry(entry), run.state.decimal_separator);
    else
      archive::append_row_text(out, entry, run.state.decimal_separator);
    out += '\n';
    if (out.size() >= (1 << 20) - 1024) {
      print(out);
      out.clear();
    }
  }
  print(out);
  return exit_ok;
}

}  // namespace cli
