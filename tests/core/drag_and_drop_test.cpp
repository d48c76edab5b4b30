// Files dropped on the window and rows dragged out of the list: what is
// marked, what is opened, what is refused, and what a drag writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "commands/load_archive.h"
#include "commands/drag_out.h"
#include "commands/dropped_files.h"
#include "support/fake_seams.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
using namespace commands;

namespace {

// Every test starts from the three-row archive loaded in SetUp, with a fake desk whose window
// records the status, the messages and the save button.
struct drop_fixture : ::testing::Test {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;

  // Rows: 0 a/x.txt, 1 a/y.txt, 2 b/x.txt.
  void SetUp() override {
    pak_builder pak;
    pak.add("a/x.txt", "1").add("a/y.txt", "22").add("b/x.txt", "333");
    ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
  }
};

}  // namespace

TEST_F(drop_fixture, a_file_on_a_row_marks_it_and_elsewhere_opens_it) {
  const std::string file = write_file(dir / "new.txt", std::string("new"));
  // One file dropped on a row marks that row, shows the status and turns on the save button.
  EXPECT_EQ(files_dropped(desk.state, desk.seams(), {file}, drop_place::list, 1), drop_action::marked);
  EXPECT_EQ(desk.state.cat.replacement_of(1), file);
  EXPECT_EQ(desk.window.status(), " File marked for replacement.");
  EXPECT_TRUE(desk.window.save_button);

  // Without a row under the drop, whether over the list or elsewhere, the same file is taken as an
  // archive to open.
  EXPECT_EQ(files_dropped(desk.state, desk.seams(), {file}, drop_place::list, std::nullopt), drop_action::open_archive);
  EXPECT_EQ(files_dropped(desk.state, desk.seams(), {file}, drop_place::elsewhere, std::nullopt),
            drop_action::open_archive);
  // Two files on one row are neither marked nor opened, and row 0 stays unmarked.
  EXPECT_EQ(files_dropped(desk.state, desk.seams(), {file, file}, drop_place::list, 0), drop_action::nothing);
  EXPECT_FALSE(desk.state.cat.is_marked(0));
}

TEST_F(drop_fixture, a_folder_on_the_list_marks_the_selected_rows_by_name) {
  std::filesystem::create_directories(dir / "mods");
  write_file(dir / "mods/x.txt", std::string("x"));
  desk.list.select_only({0, 1});  // y.txt has no file in the folder
  // Row 2 lies under the drop, yet the folder is matched against the selected rows 0 and 1 by
  // entry name; only a/x.txt finds mods/x.txt.
  EXPECT_EQ(files_dropped(desk.state, desk.seams(), {dir / "mods"}, drop_place::list, 2), drop_action::marked);
  EXPECT_TRUE(desk.state.cat.is_marked(0));
  EXPECT_FALSE(desk.state.cat.is_marked(1));
  EXPECT_FALSE(desk.state.cat.is_marked(2)) << "the row under the drop is not the selection";
  EXPECT_EQ(desk.window.status(), " 1 files marked for replacement.");

  // A folder dropped off the list does nothing and adds no message beyond the one checked here.
  EXPECT_EQ(files_dropped(desk.state, desk.seams(), {dir / "mods"}, drop_place::elsewhere, std::nullopt),
            drop_action::nothing);
  EXPECT_EQ(desk.window.messages.size(), 1u);
}

// The save takes only regular files: a pipe, a device or nothing at all is refused at the drop.
TEST_F(drop_fixture, refuses_what_is_not_a_regular_file) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // A pipe, a device and a missing path each bring one message and no mark.
  for (const std::string& path : {dir / "pipe", std::string("/dev/null"), dir / "missing"}) {
    desk.window.messages.clear();
    EXPECT_EQ(files_dropped(desk.state, desk.seams(), {path}, drop_place::list, 0), drop_action::nothing) << path;
    ASSERT_EQ(desk.window.messages.size(), 1u) << path;
    EXPECT_NE(desk.window.messages[0].find("only regular files"), std::string::npos) << desk.window.messages[0];
  }
  EXPECT_TRUE(desk.state.cat.marks().empty());
}

TEST_F(drop_fixture, a_drag_writes_the_selected_entries_under_their_names) {
  const std::string folder = dir / "drag";
  // Rows 0 and 2 are both named x.txt; only row 0's data, "1", is written to the folder.
  desk.list.select_only({0, 1, 2});  // two entries named x.txt: the first one is written
  std::filesystem::create_directories(folder);
  write_file(folder + "/old.txt", std::string("from the last drag"));
  const auto files = write_for_drag(desk.state, desk.seams(), folder);
  EXPECT_EQ(files, (std::vector<std::string>{folder + "/x.txt", folder + "/y.txt"}));
  EXPECT_EQ(read_file(folder + "/x.txt"), (bytes{'1'}));
  // The folder is cleared of files from an earlier drag before the new ones are written.
  EXPECT_FALSE(std::filesystem::exists(folder + "/old.txt"));

  desk.list.select_only({});
  // An empty selection writes nothing and returns an empty list.
  EXPECT_TRUE(write_for_drag(desk.state, desk.seams(), folder).empty());
  remove_drag_folder(folder);
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(drop_fixture, a_drag_of_too_much_or_of_unsafe_names_writes_nothing) {
  pak_builder pak;
  // 1001 entries, indexes 0 to 1000, are one over the amount a drag may take.
  for (int k = 0; k <= 1000; ++k) pak.add("e" + std::to_string(k), "");
  ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "many.pak", pak.build()), desk.seams()));
  std::vector<std::size_t> all(1001);
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = k;
  desk.list.select_only(all);
  // Too large a selection returns nothing, sets drag_too_large_status and makes no drag folder.
  EXPECT_TRUE(write_for_drag(desk.state, desk.seams(), dir / "drag").empty());
  EXPECT_EQ(desk.window.status(), drag_too_large_status);
  EXPECT_FALSE(std::filesystem::exists(dir / "drag"));

  pak_builder unsafe;
  unsafe.add("../evil.txt", "x");
  ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "unsafe.pak", unsafe.build()), desk.seams()));
  desk.list.select_only({0});
  // A name that climbs out with ".." is refused with one message, and nothing is written beside
  // the folder.
  EXPECT_TRUE(write_for_drag(desk.state, desk.seams(), dir / "drag").empty());
  ASSERT_EQ(desk.window.messages.size(), 1u);
  EXPECT_NE(desk.window.messages[0].find("unsafe"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "evil.txt"));
}
