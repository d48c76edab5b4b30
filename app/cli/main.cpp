// stowix-cli: the archive commands of Qel Stowix without a window.
#include "app/cli/cli_commands.h"
#include "platform/fatal.h"

int main(int argc, char** argv) {
  // The command line shows no message boxes: a fatal message goes to standard error.
  platform::set_fatal_display(nullptr);
  return cli::run_command_line(argc, argv);
}
