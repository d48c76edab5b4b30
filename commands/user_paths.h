#pragma once
// Paths in the user's own folders (one chosen in a dialog or named on the
// command line) as the system writes them: what is joined below such a
// folder takes the system's separator, "\" on Windows and "/" elsewhere, so
// that a status text names a file as the user finds it. Paths built from
// the game's directory keep the Windows form in which the registry gives it,
// and names inside the archive keep theirs.
#include <string>
#include <string_view>

namespace commands {

#ifdef _WIN32
inline constexpr char user_separator = '\\';
#else
inline constexpr char user_separator = '/';
#endif

// `folder`, a separator, and `below` (a path in the archive's form, "a\b\",
// or a name) with each of its separators the system's. On Windows the
// separator is appended as it stands; elsewhere a folder that ends with
// one ("/") gets no second.
std::string below_user_folder(std::string_view folder, std::string_view below);

}  // namespace commands
