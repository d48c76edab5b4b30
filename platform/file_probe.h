#pragma once
// A first look at a file named on the command line, before it is read.
#include <cstdint>
#include <string>

namespace platform {

struct file_probe {
  std::string error;  // why it cannot be opened; empty when it can
  bool directory = false;
  bool empty_regular_file = false;
};

file_probe probe_file(const std::string& native_path);

}  // namespace platform
