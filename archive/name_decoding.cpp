/*
 * Turns stored UTF-16LE name units into UTF-8, joining surrogate pairs into one code point and
 * encoding a lone surrogate by its own code. shown_text then finds those lone surrogates again and
 * escapes them. has_unpaired_surrogate looks only at 0xED bytes, which lead every three-byte form
 * from D800 to DFFF, and lets shown_text return text unchanged without a byte-by-byte walk.
 */
#include "archive/name_decoding.h"

#include <cstdint>
#include <cstdio>

namespace archive {

namespace {

// Picks the one- to four-byte form by the code's range: U+00E9 becomes C3 A9, and 0x1F600 takes
// the four-byte branch.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The length of an unpaired surrogate's bytes at text[i]: 3, or 0 when none starts there.
std::size_t surrogate_at(std::string_view text, std::size_t i) {
  // Three bytes must remain from i, so an ED near the end of the text is not taken as a surrogate.
  if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xED) return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  return second >= 0xA0 && second <= 0xBF ? 3 : 0;
}

}  // namespace

void append_utf16le_as_utf8(std::string& out, const unsigned char* bytes, std::size_t units) {
  const auto unit_at = [bytes](std::size_t k) { return std::uint32_t{bytes[2 * k]} | (std::uint32_t{bytes[2 * k + 1]} << 8); };
  for (std::size_t k = 0; k < units; ++k) {
    const std::uint32_t unit = unit_at(k);
    if (is_high_surrogate(unit) && k + 1 < units && is_low_surrogate(unit_at(k + 1))) {
      // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and k then skips the
      // low unit just used.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unit_at(k + 1) - 0xDC00));
      ++k;
    } else {
      append_utf8(out, unit);  // a lone surrogate takes the three bytes of its code
    }
  }
}

bool has_unpaired_surrogate(std::string_view text) {
  for (std::size_t i = text.find('\xED'); i != std::string_view::npos; i = text.find('\xED', i + 1))
    if (surrogate_at(text, i) != 0) return true;
  return false;
}

std::string shown_text(std::string_view text) {
  if (!has_unpaired_surrogate(text)) return std::string(text);
  std::string shown;
  shown.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    if (surrogate_at(text, i) == 0) {
      shown += text[i++];
      continue;
    }
    const std::uint32_t code = ((static_cast<unsigned char>(text[i]) & 0x0Fu) << 12) |
                               ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                               (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
    shown += escape;
    i += 3;
  }
  return shown;
}

}  // namespace archive
