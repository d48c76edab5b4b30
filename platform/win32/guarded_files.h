#pragma once
// What the interrupt guards (interrupts.h) hold, for the files seam.
#include <string>

namespace platform {

// Whether a guard now holds `path` (a system path, as the guard keeps it).
// Such a file is the program's own half-written one: it is read sharing its
// removal, so that an interrupt or a fatal end can remove it even then
// (Windows removes no file that a handle holds without that sharing).
bool guarded(const std::wstring& path);

}  // namespace platform
