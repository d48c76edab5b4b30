#pragma once
// Paths that the user gave (a command-line argument, a dialog's choice) in
// the program's form. The files seam reads a backslash as the program
// form's separator (see files.h); on Linux a backslash is a character of
// file names like any other, so such a path marks its backslashes for the
// seam to keep them. On Windows both forms are one.
#include <string>
#include <string_view>

namespace platform {

// On Linux each "\" becomes the two bytes FF FE and each FF byte FF FF;
// no UTF-8 text holds either byte, so texts made from the archive or the
// registry never read as marks. Text without either byte stays as it is.
std::string program_form_of_native(std::string_view native);

// A text for the user to read: the marks above undone, so that the user's
// own backslashes show again. Everything else stays as it is.
std::string shown_form(std::string_view text);

// The mark's bytes, for the seam that reads it (posix/wine_prefix.cpp).
inline constexpr char path_mark = '\xFF';
inline constexpr char marked_backslash = '\xFE';

}  // namespace platform
