#pragma once
// Entry names are stored as UTF-16LE units. The program decodes them in full
// and holds them as UTF-8, so that names which differ stay different. The
// stored bytes themselves are never re-encoded: the writer copies them raw.
//
// A unit of a surrogate pair without its partner has no UTF-8 form. It is
// held as the three bytes that UTF-8's scheme gives its code (ED A0..BF xx),
// which no valid UTF-8 text contains: such a name stays distinct from every
// other, is shown escaped ("\uD800") and is never written as a file name.
#include <cstddef>
#include <string>
#include <string_view>

namespace archive {

// Appends `units` UTF-16LE units at `bytes` to `out` as UTF-8.
void append_utf16le_as_utf8(std::string& out, const unsigned char* bytes, std::size_t units);

// Whether `text` holds a surrogate without its partner.
bool has_unpaired_surrogate(std::string_view text);

// `text` with every unpaired surrogate written as "\uD800" (four hex digits,
// upper case): for the list, reports and messages.
std::string shown_text(std::string_view text);

}  // namespace archive
