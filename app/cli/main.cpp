// stowix-cli: the archive commands of Qel Stowix without a window.
#include <string>
#include <vector>

#include "app/cli/cli_commands.h"
#include "app/cli/cli_support.h"
#include "platform/console.h"
#include "platform/fatal.h"
#ifdef _WIN32
#include "platform/win32/command_line.h"
#endif

int main(int argc, char** argv) {
  // The command line shows no message boxes: a fatal message goes to standard error.
  platform::set_fatal_display(nullptr);
  platform::prepare_standard_streams();
#ifdef _WIN32
  // argv holds the arguments in the system's code page, which may not have
  // their characters; the wide command line has them all.
  std::vector<std::string> arguments = platform::command_line_arguments();
  // "/?" asks for help, as Windows' own tools take it, after a command too.
  for (std::string& argument : arguments)
    if (argument == "/?") argument = "--help";
  std::vector<const char*> words;
  for (const std::string& argument : arguments) words.push_back(argument.c_str());
  words.push_back(nullptr);
  (void)argc;
  (void)argv;
  return cli::finish_standard_output(cli::run_command_line(static_cast<int>(arguments.size()), words.data()));
#else
  return cli::finish_standard_output(cli::run_command_line(argc, argv));
#endif
}
