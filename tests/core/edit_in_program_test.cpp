// Editing an entry in its own program: where the working file goes, how a
// change becomes a mark once it has rested, what a save and a new opening
// do with the working files, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/load_archive.h"
#include "commands/edit_in_program.h"
#include "commands/save_changes.h"
#include "support/fake_seams.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
using commands::edit_session;
using std::chrono::milliseconds;

namespace {

struct edit_fixture : ::testing::Test {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;
  std::string archive;
  // Every poll is timed from t0, so the half-second rests are exact and never depend on how fast
  // the test runs.
  const edit_session::clock::time_point t0 = edit_session::clock::now();

  // Rows: 0 maps/a.txt, 1 b.txt.
  void SetUp() override {
    pak_builder pak;
    pak.add("maps/a.txt", "old a").add("b.txt", "old b");
    archive = write_file(dir / "x.pak", pak.build());
    ASSERT_TRUE(commands::load_archive(desk.state, archive, desk.seams()));
  }
  std::string text_of(const std::string& file) const {
    const bytes content = read_file(file);
    return std::string(content.begin(), content.end());
  }
  // The data of a row of the loaded archive, as stored.
  std::string data_of(std::size_t row) const {
    const archive::entry_type& entry = desk.state.cat.entries[row];
    return text_of(archive).substr(static_cast<std::size_t>(entry.data_offset), static_cast<std::size_t>(entry.data_size));
  }
  std::string base() const { return dir / "cache"; }
  // Working files lie in a folder that edit_folder_of derives from the cache base and the archive
  // path, under the entry's path.
  std::string working_file(const std::string& relative) const {
    return commands::edit_folder_of(base(), archive) + "/" + relative;
  }
};

}  // namespace

TEST_F(edit_fixture, a_change_marks_once_it_has_rested_half_a_second) {
  edit_session edits(base());
  desk.list.select_only({0});
  const auto file = edits.begin(desk.state, desk.seams());
  ASSERT_TRUE(file);
  // The first begin writes the stored data to the working file and starts watching it.
  EXPECT_TRUE(std::filesystem::equivalent(*file, working_file("maps/a.txt"))) << *file;
  EXPECT_EQ(text_of(*file), "old a");
  EXPECT_EQ(edits.watched_files(), std::vector<std::string>{*file});

  // Poll returns true while a change waits to rest, and false when nothing waits.
  EXPECT_FALSE(edits.poll(desk.state, desk.seams(), t0)) << "nothing changed";
  write_file(*file, std::string("new"));
  EXPECT_TRUE(edits.poll(desk.state, desk.seams(), t0 + milliseconds(100)));
  // The change at 500 ms restarts the wait, so at 900 ms only 400 ms have passed and there is
  // still no mark.
  write_file(*file, std::string("newer"));  // a change during the half second starts it again
  EXPECT_TRUE(edits.poll(desk.state, desk.seams(), t0 + milliseconds(500)));
  EXPECT_TRUE(edits.poll(desk.state, desk.seams(), t0 + milliseconds(900)));
  EXPECT_FALSE(desk.state.cat.is_marked(0));
  // At 1000 ms the file has rested 500 ms: the row is marked with the working file, and poll
  // returns false since nothing waits any longer.
  EXPECT_FALSE(edits.poll(desk.state, desk.seams(), t0 + milliseconds(1000)));
  EXPECT_TRUE(desk.state.cat.is_marked(0));
  EXPECT_EQ(desk.state.cat.replacement_of(0), *file);
  EXPECT_TRUE(desk.window.save_button);
  EXPECT_EQ(desk.window.status(), " File marked for replacement. (edited in its program)");

  // F4 again keeps the edit: the file is not written over.
  const auto again = edits.begin(desk.state, desk.seams());
  // A second begin on the same row returns the same file and keeps its edited text.
  ASSERT_EQ(again, file);
  EXPECT_EQ(text_of(*file), "newer");
}

TEST_F(edit_fixture, a_save_removes_the_working_files_and_a_reopening_marks_unsaved_edits_again) {
  {
    edit_session edits(base());
    desk.list.select_only({0});
    const auto edited = edits.begin(desk.state, desk.seams());
    desk.list.select_only({1});
    const auto untouched = edits.begin(desk.state, desk.seams());
    ASSERT_TRUE(edited && untouched);
    write_file(*edited, std::string("unsaved edit"));
    // The change is seen at t0 but has not rested, so no mark is made in this session.
    edits.poll(desk.state, desk.seams(), t0);
    // The window closes before the change has rested: the edit stays, the untouched file goes.
    edits.leave(edits.files_without_edits(desk.state, desk.seams()));
    EXPECT_TRUE(std::filesystem::exists(*edited));
    EXPECT_FALSE(std::filesystem::exists(*untouched));
  }
  // The marks are cleared before reloading, so the mark found afterwards can only come from
  // archive_opened.
  desk.state.cat.unmark_all();
  ASSERT_TRUE(commands::load_archive(desk.state, archive, desk.seams()));
  edit_session edits(base());
  // Opening the archive again finds the working file that differs from the stored data and marks
  // its row.
  edits.archive_opened(desk.state, desk.seams());
  EXPECT_EQ(desk.window.status(), " 1 edited entries marked again.");
  EXPECT_TRUE(desk.state.cat.is_marked(0));
  EXPECT_FALSE(desk.state.cat.is_marked(1));

  // The queued ok answers the question the save asks before it writes.
  desk.window.answers.push_back(platform::answer::ok);
  ASSERT_EQ(commands::save_changes(desk.state, desk.seams()), commands::save_outcome::saved);
  // After a save every working file of this archive goes, along with their folder.
  edits.saved();
  EXPECT_FALSE(std::filesystem::exists(commands::edit_folder_of(base(), archive)));
  // The save loads the archive again, so data_of reads the new offsets of both rows.
  ASSERT_EQ(desk.state.cat.entries.size(), 2u);  // the saved archive, loaded again
  EXPECT_EQ(data_of(0), "unsaved edit");
  EXPECT_EQ(data_of(1), "old b");
}

TEST_F(edit_fixture, refuses_unsafe_names_and_a_folder_that_cannot_be_made) {
  pak_builder pak;
  pak.add("../evil.txt", "x");
  const std::string unsafe = write_file(dir / "unsafe.pak", pak.build());
  ASSERT_TRUE(commands::load_archive(desk.state, unsafe, desk.seams()));
  desk.list.select_only({0});
  edit_session edits(base());
  // Begin returns no file for an unsafe name, with one message and nothing written outside.
  EXPECT_EQ(edits.begin(desk.state, desk.seams()), std::nullopt);
  ASSERT_EQ(desk.window.messages.size(), 1u);
  EXPECT_NE(desk.window.messages[0].find("unsafe"), std::string::npos) << desk.window.messages[0];
  EXPECT_FALSE(std::filesystem::exists(dir / "evil.txt"));

  ASSERT_TRUE(commands::load_archive(desk.state, archive, desk.seams()));
  desk.list.select_only({1});
  write_file(dir / "plain", std::string("a file where the folder would go"));
  // The base is a plain file, so the working folder beneath it cannot be made.
  edit_session blocked(dir / "plain");
  EXPECT_EQ(blocked.begin(desk.state, desk.seams()), std::nullopt);
  // Each refusal adds its own message, so this one is the second.
  ASSERT_EQ(desk.window.messages.size(), 2u);
  EXPECT_NE(desk.window.messages[1].find("cannot be created"), std::string::npos) << desk.window.messages[1];
}
