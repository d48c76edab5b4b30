#pragma once
// How the command line names entries: the full stored name with "/" or "\"
// between directories ("textures/wall.bmp"), "#N" for row N counted from 1,
// or a pattern where "*" stands for any run of characters ("/" included),
// "?" for one, and "[...]" for one of a set ("[a-c_]", "[!0-9]"). The game's names come from a Windows file system, so
// names and patterns match without regard to ASCII case; a name that matches
// exactly, case and all, is preferred over others that differ only in case.
#include <cstddef>
#include <string_view>
#include <vector>

#include "archive/catalogue.h"

namespace commands {

// Rows of the catalogue that the selector names, in catalogue order.
std::vector<std::size_t> match_entries(const archive::catalogue& cat, std::string_view selector);

enum class letter_case { exact, ignored };

// Whether `text` matches `pattern` ("*", "?" and sets as above; every other
// character stands for itself, or for either case of an ASCII letter). A
// "[" without its "]" stands for itself.
bool wildcard_match(std::string_view pattern, std::string_view text, letter_case mode = letter_case::exact);

}  // namespace commands
