#pragma once
// Paths that the user types are this system's own paths, used as they are.
#include <string>

namespace cli {

// Makes a path from the command line safe to hand to the files seam, which
// reads backslashes and a leading drive ("C:") as the Windows forms of paths
// made from the game directory. On Linux a path that begins like a drive
// ("c:out") gets "./" in front, so that it stays in the current directory,
// and a path that holds a backslash is refused: the seam would read it as a
// separator and reach another file. Empty when the path is fine, else why not.
std::string as_native_argument(std::string& path);

}  // namespace cli
