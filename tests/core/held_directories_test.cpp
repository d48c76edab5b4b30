// Directories held open beneath the chosen one, as an extraction holds
// them: links are never followed, and a directory swapped for a link while
// it is held is found, its entries refused, and nothing lands outside.
#include <gtest/gtest.h>

#ifndef _WIN32  // the Windows seam has its own tests (win32_files_test)

#include <filesystem>

#include "commands/load_archive.h"
#include "commands/extraction_walk.h"
#include "support/fake_seams.h"
#include "support/file_tree.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(held_directories, names_beneath_a_held_directory) {
  temp_dir dir;
  platform::posix_files files;
  const auto root = files.hold_directory(dir / "out/deeper", true);
  ASSERT_NE(root, nullptr) << files.last_error();
  fs::create_directories(dir / "outside");
  fs::create_directory_symlink(dir / "outside", dir / "out/deeper/linked");
  fs::create_directory_symlink(dir / "nowhere", dir / "out/deeper/dangling");
  write_file(dir / "out/deeper/file", std::string("a file"));

  const struct {
    std::string name;
    bool create;
    platform::hold_status status;
  } cases[] = {
      {"new", false, platform::hold_status::missing},
      {"linked", false, platform::hold_status::link},
      {"linked", true, platform::hold_status::link},
      {"dangling", true, platform::hold_status::link},
      {"file", true, platform::hold_status::not_directory},
      {"..", true, platform::hold_status::failed},
      {"a/b", true, platform::hold_status::failed},
      {"", true, platform::hold_status::failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::held_child child = files.hold_beneath(*root, c.name, c.create);
    EXPECT_EQ(child.status, c.status);
    EXPECT_EQ(child.directory, nullptr);
    EXPECT_FALSE(child.made);
  }
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_FALSE(fs::exists(dir / "out/deeper/new"));

  const platform::held_child made = files.hold_beneath(*root, "new", true);
  ASSERT_EQ(made.status, platform::hold_status::held);
  EXPECT_TRUE(made.made);
  EXPECT_EQ(made.directory->identity, files.identity_at(dir / "out/deeper/new"));
  EXPECT_FALSE(files.hold_beneath(*root, "new", true).made);

  const platform::name_look file = files.look_in(*root, "file");
  EXPECT_EQ(file.kind, platform::file_kind::regular);
  EXPECT_EQ(file.identity, files.identity_at(dir / "out/deeper/file"));
  EXPECT_TRUE(files.look_in(*root, "linked").link);
  EXPECT_EQ(files.look_in(*root, "absent").kind, platform::file_kind::missing);

  // Swapped for a link, and back.
  EXPECT_TRUE(files.still_holds(*root, "new", *made.directory));
  fs::rename(dir / "out/deeper/new", dir / "out/deeper/new.real");
  fs::create_directory_symlink(dir / "outside", dir / "out/deeper/new");
  EXPECT_FALSE(files.still_holds(*root, "new", *made.directory));
  fs::remove(dir / "out/deeper/new");
  fs::rename(dir / "out/deeper/new.real", dir / "out/deeper/new");
  EXPECT_TRUE(files.still_holds(*root, "new", *made.directory));
}

namespace {
// At the n-th look at a name, another program swaps out/misc for a link to
// a folder outside.
class swapping_files : public platform::posix_files {
 public:
  swapping_files(std::string out, int at) : out_(std::move(out)), at_(at) {}
  platform::name_look look_in(platform::held_directory& directory, const std::string& name) override {
    if (++looks_ == at_) {
      fs::rename(out_ + "/misc", out_ + "/misc.real");
      fs::create_directory_symlink("../outside", out_ + "/misc");
    }
    return platform::posix_files::look_in(directory, name);
  }

 private:
  std::string out_;
  int at_;
  int looks_ = 0;
};
}  // namespace

// The window's way, one thread: the entries after the swap are refused and
// named, those before stay where they were written, and nothing is outside.
TEST(held_directories, a_directory_swapped_during_the_walk_leads_nothing_outside) {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;
  pak_builder pak;
  for (int k = 0; k < 20; ++k) pak.add("misc/f" + std::to_string(k), "data " + std::to_string(k));
  pak.add("top.txt", "top");
  ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
  fs::create_directories(dir / "outside");
  fs::create_directories(dir / "out/misc");  // names in it are looked at one by one
  swapping_files files(dir / "out", 8);
  commands::extraction_options options;
  options.mode = commands::target_mode::chosen_tree;
  options.chosen_directory = dir / "out";
  options.overwrite = commands::overwrite_policy::no;
  std::vector<std::size_t> rows(21);
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = k;

  const auto outcome = commands::extract_rows(desk.state, {files, desk.list, desk.window}, rows, options);
  EXPECT_EQ(tree_of(dir / "outside"), std::vector<std::string>{});
  EXPECT_EQ(outcome.written, 8);  // seven before the swap, and top.txt
  EXPECT_EQ(outcome.refused, 13);
  EXPECT_EQ(tree_of(dir / "out/misc.real").size(), 7u);
  EXPECT_EQ(text_of(dir / "out/top.txt"), "top");
  ASSERT_EQ(outcome.first_refused.size(), 5u);
  EXPECT_EQ(outcome.first_refused[0], "misc/f7 (a link stands where its directory should be)");
  ASSERT_EQ(desk.window.messages.size(), 1u);
  EXPECT_NE(desk.window.messages[0].find("13 entries were not extracted"), std::string::npos);
}

#endif
