#pragma once
// What the window program asks of Windows' shell.
#include <string>

namespace platform {

// The full path of the running program file.
std::string program_file();

// Hands a document to the shell's "open" verb (SW_SHOW), owned by `owner`
// (an HWND, or null). False when the shell found no program for it.
bool shell_open(void* owner, const std::string& path);

}  // namespace platform
