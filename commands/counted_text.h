#pragma once
// A count with its noun: "1 file", "2 files", "0 files".
#include <cstdint>
#include <string>
#include <string_view>

namespace commands {

inline std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace commands
