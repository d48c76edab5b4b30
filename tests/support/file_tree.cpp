/*
 * Test helpers for checking disk state after a command: tree_of lists every path under a root,
 * text_of reads a file's bytes, and set_length sets a file's size, going through the Win32 API on
 * Windows.
 */
#include "support/file_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#ifdef _WIN32
#include <windows.h>
#endif

namespace testing_support {

std::vector<std::string> tree_of(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  // The iterator throws if root is missing, and by default it does not descend into directory
  // links.
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    std::string relative = fs::relative(item.path(), root).generic_string();
    // is_directory follows links, so without the is_symlink check a link to a directory would also
    // get a '/'.
    if (item.is_directory() && !item.is_symlink()) relative += '/';
    found.push_back(relative);
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string text_of(const std::string& path) {
  // Binary mode keeps bytes as stored, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) return "(missing)";
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}



void set_length(const std::string& path, std::uint64_t length) {
#ifdef _WIN32
  const std::wstring wide = std::filesystem::path(std::u8string(path.begin(), path.end())).wstring();
  const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  // The chain stops at the first failing step; the handle is still closed before any throw.
  const bool done = file != INVALID_HANDLE_VALUE && ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  if (!done) throw std::runtime_error("cannot set the length of " + path);
#else
  std::filesystem::resize_file(path, length);
#endif
}

}  // namespace testing_support
