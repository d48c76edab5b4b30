#include "app/cli/listing_escapes.h"

#include <cstdio>

#include "archive/name_decoding.h"

namespace cli {

namespace {

void append_hex(std::string& out, unsigned value) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02x", value & 0xFF);
  out += text;
}

// Appends `text` escaped; a "\" is kept as it is when it separates directories.
std::string escaped(std::string_view text, bool backslash_separates) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const auto byte = static_cast<unsigned char>(text[k]);
    // C1 controls arrive as UTF-8 (C2 80 to C2 9F); shown by their code.
    if (byte == 0xC2 && k + 1 < text.size() && static_cast<unsigned char>(text[k + 1]) <= 0x9F &&
        static_cast<unsigned char>(text[k + 1]) >= 0x80) {
      append_hex(out, static_cast<unsigned char>(text[++k]));
    } else if (byte == 0xED && archive::has_unpaired_surrogate(text.substr(k, 3))) {
      out += archive::shown_text(text.substr(k, 3));  // "\uD800": no real backslash shows so
      k += 2;
    } else if (byte < 0x20 || byte == 0x7F || byte == '|') {
      append_hex(out, byte);
    } else if (byte == '\\' && !backslash_separates) {
      out += "\\\\";
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

}  // namespace

std::string escaped_name(std::string_view name) { return escaped(name, false); }

std::string escaped_path(std::string_view path) { return escaped(path, true); }

bool needs_escaping(std::string_view path, std::string_view name) {
  const auto special = [](std::string_view text, bool backslash_separates) {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F || byte == '|' || byte == 0xC2 || byte == 0xED || (byte == '\\' && !backslash_separates))
        return true;
    }
    return false;
  };
  return special(path, true) || special(name, false);
}

}  // namespace cli
