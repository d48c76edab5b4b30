#pragma once
// The files class of the system being built for, for code that needs an
// instance of its own (tests; a second, independent user of a file).
#ifdef _WIN32
#include "platform/win32/win32_files.h"
namespace platform {
using native_files = win32_files;
}
#else
#include "platform/posix/posix_files.h"
namespace platform {
using native_files = posix_files;
}
#endif
