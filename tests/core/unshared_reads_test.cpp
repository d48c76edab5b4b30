// Windows opens the archive for reading unshared: while one handle on a file
// is open, a second open of it fails. Every command must therefore hold at
// most one reading handle on a file at a time, whatever the system.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/native_files.h"
#include "save_fixture.h"

using namespace save_testing;

namespace {

class unshared_reads : public platform::native_files {
 public:
  platform::file_handle open_read(const std::string& path) override {
    if (open_.count(path)) {
      refused.insert(path);
      return platform::no_file;
    }
    const platform::file_handle file = platform::native_files::open_read(path);
    if (file != platform::no_file) {
      open_.insert(path);
      paths_[file] = path;
    }
    return file;
  }
  void close(platform::file_handle file) override {
    if (const auto known = paths_.find(file); known != paths_.end()) {
      open_.erase(known->second);
      paths_.erase(known);
    }
    platform::native_files::close(file);
  }
  std::set<std::string> refused;

 private:
  std::set<std::string> open_;
  std::map<platform::file_handle, std::string> paths_;
};

}  // namespace

TEST_F(save_fixture, a_save_reads_the_archive_through_one_handle_at_a_time) {
  pak_builder pak;
  pak.add("a", "old a").add("dir/b", "old b").add("c", "old c");
  open(pak);
  mark(1, "new b");
  unshared_reads fs;
  EXPECT_EQ(save(fs), commands::save_outcome::saved);
  EXPECT_TRUE(fs.refused.empty()) << *fs.refused.begin();
  EXPECT_EQ(read_file(archive), expected_after(pak, {{1, "new b"}}));
}
