#pragma once
// Drags files out of the window as the shell's own windows do: the shell's
// data object for the files (CF_HDROP among its formats) and a drop source
// that follows the mouse buttons and Escape.
#include <windows.h>

#include <string>
#include <vector>

namespace ui::win32 {

// Native paths of files in one folder; returns once the drag has ended.
// False when the shell could not describe the files.
bool drag_files(HWND owner, const std::vector<std::string>& files);

}  // namespace ui::win32
