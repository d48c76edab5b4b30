#pragma once
// The program's texts are UTF-8; std::filesystem takes a plain string in the
// system's code page on Windows, so paths and texts pass through char8_t.
#include <filesystem>
#include <string>

namespace platform {

inline std::filesystem::path path_of_text(const std::string& text) { return std::u8string(text.begin(), text.end()); }

inline std::string text_of_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace platform
