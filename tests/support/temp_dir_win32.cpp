/*
 * Makes a fresh randomly named directory under the system temporary directory, with up to 16
 * attempts. On destruction it removes the directory and all it holds.
 */
#include "support/temp_dir.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace testing_support {

temp_dir::temp_dir() {
  namespace fs = std::filesystem;
  std::mt19937_64 generator{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("stowix-test-" + std::to_string(generator() % 1000000000));
    std::error_code error;
    // Returns false when the name is taken, so a clash moves on to the next random name.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

temp_dir::~temp_dir() {
  std::error_code ignored;
  // The error_code form keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
