#pragma once
#include <string>
#include <vector>

namespace platform {

// The program's arguments as the user typed them, UTF-8, whatever the
// system's code page: the wide command line, split by Windows' rules.
std::vector<std::string> command_line_arguments();

}  // namespace platform
