// Extraction writes a new target into a file without a name and names it
// when complete. The name must never replace anything, and a name taken
// between the look and the naming must still end as an overwrite would.
#include <gtest/gtest.h>

#ifndef _WIN32  // Windows makes no files without a name: extraction names a temporary file there

#include <filesystem>

#include "archive/load_archive.h"
#include "commands/extraction_walk.h"
#include "support/fake_seams.h"
#include "support/file_tree.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(unnamed_file, is_invisible_until_named_and_never_replaces_a_name) {
  temp_dir dir;
  platform::posix_files files;
  write_file(dir / "taken", std::string("old"));
  fs::create_symlink(dir / "nowhere", dir / "dangling");

  const platform::file_handle file = files.create_unnamed(dir.path() + "/");
  ASSERT_NE(file, platform::no_file);
  ASSERT_EQ(files.write(file, "data", 4), 4);
  EXPECT_EQ(tree_of(dir.path()), (std::vector<std::string>{"dangling", "taken"}));
  EXPECT_FALSE(files.name_unnamed(file, dir / "taken"));
  EXPECT_FALSE(files.name_unnamed(file, dir / "dangling"));  // nor is a link followed to make its target
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_TRUE(files.name_unnamed(file, dir / "new"));
  files.close(file);
  EXPECT_EQ(text_of(dir / "new"), "data");
  EXPECT_EQ(text_of(dir / "taken"), "old");

  EXPECT_EQ(files.create_unnamed(dir / "missing/"), platform::no_file);
}

namespace {
// Someone creates the target just before the extraction names its file.
class racing_files : public platform::posix_files {
 public:
  bool name_unnamed(platform::file_handle file, const std::string& path) override {
    write_file(native_path(path), std::string("someone's"));
    return platform::posix_files::name_unnamed(file, path);
  }
};
}  // namespace

TEST(unnamed_file, a_name_taken_meanwhile_is_replaced_as_the_run_decided) {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;
  pak_builder pak;
  pak.add("p/a.txt", "new a").add("b.txt", std::string(300000, 'b'));  // from the piece read ahead, and alone
  ASSERT_TRUE(archive::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
  racing_files racing;
  commands::extraction_options options;
  options.mode = commands::target_mode::chosen_tree;
  options.chosen_directory = dir / "out";
  options.overwrite = commands::overwrite_policy::no;
  const auto outcome = commands::extract_rows(desk.state, {racing, desk.list, desk.window}, {0, 1}, options);
  EXPECT_EQ(outcome.written, 2);
  EXPECT_EQ(text_of(dir / "out/p/a.txt"), "new a");
  EXPECT_EQ(text_of(dir / "out/b.txt"), std::string(300000, 'b'));
  EXPECT_EQ(tree_of(dir / "out"), (std::vector<std::string>{"b.txt", "p/", "p/a.txt"}));  // no temporary file left
}

// A directory that the run made holds only what the run wrote, so its names
// are not looked up on the disk; an archive that holds a name twice must
// still meet the overwrite rule at the second one.
TEST(unnamed_file, a_name_twice_in_a_new_directory_meets_the_overwrite_rule) {
  for (const auto policy : {commands::overwrite_policy::no, commands::overwrite_policy::yes}) {
    temp_dir dir;
    fake_desk desk;
    throwing_fatal_end fatal;
    pak_builder pak;
    pak.add("p/a.txt", "first").add("p/b.txt", "b").add("p/a.txt", "second");
    ASSERT_TRUE(archive::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
    commands::extraction_options options;
    options.mode = commands::target_mode::chosen_tree;
    options.chosen_directory = dir / "out";
    options.overwrite = policy;
    const auto outcome = commands::extract_rows(desk.state, desk.seams(), {0, 1, 2}, options);
    const bool replace = policy == commands::overwrite_policy::yes;
    EXPECT_EQ(outcome.written, replace ? 3 : 2);
    EXPECT_EQ(outcome.left_alone, replace ? 0 : 1);
    EXPECT_EQ(text_of(dir / "out/p/a.txt"), replace ? "second" : "first");
  }
}
#endif
