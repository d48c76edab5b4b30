#pragma once
// What lies under a directory, to show that a command wrote nothing else.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Every file and directory under `root`, relative to it and sorted;
// directories end with "/". Links are listed, not followed.
std::vector<std::string> tree_of(const std::string& root);

// The content of a file as text; "(missing)" when there is no such file.
std::string text_of(const std::string& path);

// Makes the file `length` bytes long (a sparse tail where the system can).
// std::filesystem::resize_file fails under Wine.
void set_length(const std::string& path, std::uint64_t length);

}  // namespace testing_support
