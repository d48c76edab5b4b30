#pragma once
// Where entries are written for editing in their own programs: a folder of
// the user's cache (Linux: $XDG_CACHE_HOME/qel-stowix/edit, else
// ~/.cache/qel-stowix/edit; Windows: %LOCALAPPDATA%\Qel Stowix\edit).
#include <string>

namespace platform {

// The native path of that folder, without a trailing separator; empty when
// the system names no such place (no home, no local application data).
std::string edit_base_folder();

}  // namespace platform
