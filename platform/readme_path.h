#pragma once
#include <string>

namespace platform {

// "readme.txt" beside the program file: the file's directory (all before the
// last backslash; a drive's root keeps its backslash) and "\readme.txt".
std::string readme_path_of(const std::string& program_file);

}  // namespace platform
