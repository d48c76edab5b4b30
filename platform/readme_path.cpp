/*
 * Builds the path of readme.txt beside a program file, in backslash form: "C:\games\x.exe" gives
 * "C:\games\readme.txt".
 */
#include "platform/readme_path.h"

namespace platform {

std::string readme_path_of(const std::string& program_file) {
  const std::size_t last = program_file.rfind('\\');
  std::string directory = last == std::string::npos ? std::string() : program_file.substr(0, last);
  if (directory.size() == 2 && directory[1] == ':') directory += '\\';
  return directory + "\\readme.txt";
}

}  // namespace platform
