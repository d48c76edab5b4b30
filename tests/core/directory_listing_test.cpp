// Marking by original files reads each directory once instead of testing
// each file; the listing must answer exactly as file_exists does, whatever
// the directory holds and however its text is written.
#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32  // Windows answers name by name (the seam's own listing): nothing to compare
#include <sys/stat.h>

#include "platform/files.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(directory_listing, answers_as_file_exists_does) {
  temp_dir dir;
  const fs::path game = dir.path() + "/game";
  fs::create_directories(game / "d/sub");
  write_file((game / "d/file.txt").string(), std::string("x"));
  write_file((game / "d/Case.TXT").string(), std::string("x"));
  write_file((game / "d/sub/deep.txt").string(), std::string("x"));
  write_file((game / "gamelike.txt").string(), std::string("x"));  // found by the text ".../game" + "like.txt"
  fs::create_symlink("file.txt", game / "d/link_to_file");
  fs::create_symlink("nowhere", game / "d/dangling");
  fs::create_symlink("sub", game / "d/link_to_dir");
  fs::create_directory_symlink(game / "d", game / "linked_d");
  ASSERT_EQ(::mkfifo((game / "d/pipe").c_str(), 0600), 0);
  fs::create_directories(game / "shut");
  write_file((game / "shut/inside.txt").string(), std::string("x"));
  fs::permissions(game / "shut", fs::perms::owner_read);  // listable, not searchable (for all but root)

  const std::string g = game.string();
  const std::string directories[] = {
      g + "/d/", g + "/d\\", g + "\\d\\", g + "/linked_d/", g + "/d/sub/", g + "/d/link_to_dir/",
      g + "/missing/", g + "/d/file.txt/", g, g + "/", g + "/shut/", g + "/d/../d/",
  };
  const std::string names[] = {
      "file.txt", "case.txt", "Case.TXT", "link_to_file", "dangling", "link_to_dir", "pipe", "sub",
      "nothing",  "",         ".",        "..",           "sub\\deep.txt", "sub/deep.txt", "like.txt", "/d/file.txt",
      "inside.txt", "d", "gamelike.txt",
  };
  platform::files& files = platform::system_files();
  for (const auto& directory : directories) {
    const auto listing = files.list_directory(directory);
    for (const auto& name : names)
      EXPECT_EQ(listing->has_file(name), files.file_exists(directory + name)) << directory << " + " << name;
  }
  fs::permissions(game / "shut", fs::perms::owner_all);
}
#endif
