#pragma once
// The status line's texts while an archive loads and entries are written.
#include <cstddef>
#include <string>

namespace commands {

inline constexpr const char* status_busy = " Busy...";

inline std::string status_loaded(std::size_t entries) {
  return " Package opened, " + std::to_string(entries) +
         " entries found and analyzed. Right-click on a list entry for options.";
}

// After one entry was written to `output_path`.
inline std::string status_written(const std::string& output_path) {
  return " " + output_path + "  successfully written.";
}

}  // namespace commands
