#pragma once
// Paths that the user types are this system's own paths, used as they are.
#include <string>

namespace cli {

// Makes a path from the command line safe to hand to the files seam, which
// reads backslashes and a leading drive ("C:") as the Windows forms of paths
// made from the game directory. On Linux a path that begins like a drive
// ("c:out") gets "./" in front, so that it stays in the current directory,
// and its backslashes are marked as a name's own (platform/native_paths.h).
// Returns why the path cannot be used; empty when it can.
std::string as_native_argument(std::string& path);

}  // namespace cli
