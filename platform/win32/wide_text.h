#pragma once
// The program's texts are UTF-8; Windows' "W" calls take UTF-16. Names of
// entries (code page 1252 characters, stored as UTF-8) round-trip through
// these like any other text.
#include <string>
#include <string_view>

namespace platform {

std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

}  // namespace platform
