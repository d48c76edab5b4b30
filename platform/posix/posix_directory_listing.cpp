// Listing a directory once to answer file_exists for many names in it, as
// marking by original files does for every entry of a large archive.
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

#include "platform/posix/posix_files.h"

namespace platform {

namespace {

bool plain_component(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

// The names in a readable directory that stat finds and that are no
// directories: file_exists's answer, the names compared byte for byte as the
// system compares them.
class read_listing : public directory_listing {
 public:
  read_listing(files& fs, std::string directory, std::string prefix, std::unordered_set<std::string> names)
      : fs_(fs), directory_(std::move(directory)), prefix_(std::move(prefix)), names_(std::move(names)) {}

  bool has_file(std::string_view name) override {
    if (name.find_first_of("/\\") != std::string_view::npos) return fs_.file_exists(directory_ + std::string(name));
    std::string base = prefix_;
    base += name;
    if (!plain_component(base)) return fs_.file_exists(directory_ + std::string(name));
    return names_.count(base) != 0;
  }

 private:
  files& fs_;
  std::string directory_;  // as given, for the names that are tested one by one
  std::string prefix_;     // what the directory text adds to each name within the listed directory
  std::unordered_set<std::string> names_;
};

class no_files_listing : public directory_listing {
 public:
  bool has_file(std::string_view) override { return false; }
};

struct closing_dir {
  DIR* dir;
  ~closing_dir() { ::closedir(dir); }
};

}  // namespace

std::unique_ptr<directory_listing> posix_files::list_directory(const std::string& directory) {
  // A name appended to a text of three or more characters maps to the native
  // path of that text followed by the name (no drive letter can begin in
  // it); a shorter text is left to the tests one by one.
  if (directory.size() < 3) return files::list_directory(directory);
  const std::string native = native_path(directory);
  const std::size_t slash = native.rfind('/');
  // The listed directory and what the text adds to a name within it: for
  // "/games/x" (no separator at the end) names are "x" + name in "/games/".
  const std::string listed = slash == std::string::npos ? "." : native.substr(0, slash + 1);
  std::string prefix = slash == std::string::npos ? native : native.substr(slash + 1);

  DIR* dir = ::opendir(listed.c_str());
  if (dir == nullptr) {
    // No such directory: stat finds no name in it either. Anything else
    // (no permission, too many links) is left to the tests one by one.
    if (errno == ENOENT || errno == ENOTDIR) return std::make_unique<no_files_listing>();
    return files::list_directory(directory);
  }
  const closing_dir closer{dir};
  // Listing needs read permission, stat of a name search permission.
  if (::faccessat(AT_FDCWD, listed.c_str(), X_OK, AT_EACCESS) != 0) return files::list_directory(directory);

  const int dir_fd = ::dirfd(dir);
  std::unordered_set<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* item = ::readdir(dir);
    if (item == nullptr) break;
    const std::string_view name = item->d_name;
    if (name == "." || name == "..") continue;
    bool present = false;
    switch (item->d_type) {
      case DT_DIR:
        break;
      case DT_LNK:
      case DT_UNKNOWN: {
        // A link counts by what it leads to, as stat follows it.
        struct stat info {};
        present = ::fstatat(dir_fd, item->d_name, &info, 0) == 0 && !S_ISDIR(info.st_mode);
        break;
      }
      default:
        present = true;
    }
    if (present) names.emplace(name);
  }
  if (errno != 0) return files::list_directory(directory);  // the listing broke off
  return std::make_unique<read_listing>(*this, directory, std::move(prefix), std::move(names));
}

}  // namespace platform
