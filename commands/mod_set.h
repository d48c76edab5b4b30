#pragma once
// Mod sets: a modder's replacements kept in a small text file, so that they
// can be made again after a game update. One replacement per line, fields
// separated by tabs: the entry's full name ("/" between directories), the
// replacement file (relative to the set's own folder, or absolute), and the
// entry's length and content hash (XXH3-128) when the set was made, which
// show whether the game has changed the entry since. "#" begins a comment.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "archive/catalogue.h"
#include "platform/files.h"

namespace commands {

struct mod_set_line {
  std::string entry;  // the full name with "/"
  std::string file;   // as the set holds it
  std::int64_t original_length = 0;
  std::string original_hash;  // 32 lower-case hex digits
  std::size_t line_number = 0;  // where it stands in the set, from 1
};

struct mod_set_error {
  std::size_t line_number = 0;
  std::string reason;
};

// The lines of a set's text (UTF-8, a byte-order mark and CR LF line ends allowed).
std::variant<std::vector<mod_set_line>, mod_set_error> parse_mod_set(std::string_view text);

// The text of a set: a comment that says what the fields are, then one line each.
std::string mod_set_text(const std::vector<mod_set_line>& lines);

// Whether a name or path can stand in a field: no tab, line end or other control character.
bool fits_a_field(std::string_view text);

// The rows whose full name is `name`: those of the exact name, else those
// that differ from it only in ASCII case.
std::vector<std::size_t> rows_named(const archive::catalogue& cat, std::string_view name);

// An entry's data as a set records it.
struct entry_original {
  std::int64_t length = 0;
  std::string hash;
};
// Read from the open archive; nullopt when the data cannot be read.
std::optional<entry_original> original_of(platform::files& fs, platform::file_handle archive_file,
                                          const archive::entry_type& entry);

// "sound/hit.wav: changed in the archive since the set was made (200 bytes then, 250 now)".
std::string drift_text(std::string_view entry, std::int64_t then_length, std::int64_t now_length);

}  // namespace commands
