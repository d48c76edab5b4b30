#pragma once
// The command line of the window program, read before anything of Qt
// starts: --help and --version answer on the terminal without a display, a
// wrong word is said in one line, and an archive's name is kept as the
// system gave its bytes.
#include <string>

namespace window_program {

struct arguments {
  enum class action { open_window, help, version, wrong } what = action::open_window;
  std::string archive;  // the archive to open, as the system's bytes; empty when none
  std::string problem;  // for `wrong`: one line, without the program's name
};

// Reads argv. Qt's own options (-platform NAME, -style=NAME, -reverse, ...)
// pass: the application takes them later. "--" ends the options.
arguments read_arguments(int argc, const char* const* argv);

// The texts of --help and --version, each ending with a line feed.
std::string help_text();
std::string version_text();

}  // namespace window_program
