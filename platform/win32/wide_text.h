#pragma once
// The program's texts are UTF-8; Windows' "W" calls take UTF-16. Names of
// entries (code page 1252 characters, stored as UTF-8) round-trip through
// these like any other text.
#include <string>
#include <string_view>

namespace platform {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// A path for the file calls. One longer than Windows takes in its plain form
// (MAX_PATH) gets the "\\?\" form, made whole first ("/" and ".." resolved
// as Windows would); others pass as they are.
std::wstring system_path(std::string_view path);

}  // namespace platform
