/*
 * Converts a native Linux path to the program form by escaping backslashes and FF bytes, and
 * undoes that escaping for display; on Windows the conversion copies the text.
 */
#include "platform/native_paths.h"

namespace platform {

std::string program_form_of_native(std::string_view native) {
#ifdef _WIN32
  return std::string(native);
#else
  std::string text;
  text.reserve(native.size());
  for (const char c : native) {
    if (c == '\\') {
      text += path_mark;
      text += marked_backslash;
    } else {
      if (c == path_mark) text += path_mark;
      text += c;
    }
  }
  return text;
#endif
}

std::string shown_form(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Only the two escape pairs are undone; a lone FF, or an FF before any other byte, is shown as
    // it is.
    if (text[k] == path_mark && k + 1 < text.size() && (text[k + 1] == marked_backslash || text[k + 1] == path_mark)) {
      shown += text[k + 1] == marked_backslash ? '\\' : path_mark;
      ++k;
    } else {
      shown += text[k];
    }
  }
  return shown;
}

}  // namespace platform
