// The window's mod set and restore commands: the marks kept and marked again,
// what the game changed since shown in a question, and a backup put back.
#include <gtest/gtest.h>

#include "commands/backup_commands.h"
#include "commands/mod_set_commands.h"
#include <algorithm>
#include <filesystem>

#include "save_fixture.h"
#include "support/file_tree.h"

using namespace save_testing;

namespace {

struct window_mod_sets : save_fixture {
  pak_builder pak = pak_builder().add("a/one.txt", "one").add("b/two.txt", "two").add("three.txt", "three");
  std::string set = dir / "sets/hud.set";

  // The marks, "/" between folders whatever the system joined them with.
  std::map<std::size_t, std::string> marks() const {
    std::map<std::size_t, std::string> marks = desk.state.cat.marks();
    for (auto& [row, file] : marks) std::replace(file.begin(), file.end(), '\\', '/');
    return marks;
  }
  std::string slashed(std::string path) const {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }

  // A set of rows 0 and 1, made from the archive `pak`.
  void make_set() {
    std::filesystem::create_directories(dir / "sets");
    open(pak);
    mark(0, "ONE", "sets/one.new");
    // Marks of "original directories" name their files in the program's form.
    write_file(dir / "sets/two.new", std::string("TWO"));
    commands::mark_entry(desk.state, desk.seams(), 1, dir.path() + "/sets\\two.new");
    desk.window.mod_sets.push_back(set);
    commands::save_marks_as_mod_set(desk.state, desk.seams());
    ASSERT_EQ(desk.window.status(), " Mod set saved as " + set + ": 2 entries.") << testing::PrintToString(desk.window.messages);
  }
};

TEST_F(window_mod_sets, marks_saved_as_a_set_are_marked_again_from_it) {
  make_set();
  EXPECT_EQ(desk.window.mod_set_to_save, std::vector<bool>{true});
  // The set names its files from its own folder.
  const std::string text = text_of(set);
  EXPECT_NE(text.find("a/one.txt\tone.new\t3\t"), std::string::npos) << text;
  EXPECT_NE(text.find("b/two.txt\ttwo.new\t3\t"), std::string::npos) << text;

  open(pak);  // the marks are gone
  ASSERT_TRUE(marks().empty());
  desk.window.mod_sets.push_back(set);
  commands::mark_from_mod_set(desk.state, desk.seams());
  EXPECT_TRUE(desk.window.questions.empty());
  EXPECT_EQ(marks(), (std::map<std::size_t, std::string>{{0, slashed(dir / "sets/one.new")},
                                                         {1, slashed(dir / "sets/two.new")}}));
  EXPECT_EQ(desk.window.status(), " 2 entries marked from the mod set " + set + ".");
  EXPECT_TRUE(desk.window.save_enabled());
}

// The game changed "b/two.txt" since the set was made: the question lists
// it, and each answer marks what it says.
TEST_F(window_mod_sets, an_entry_changed_since_is_asked_about) {
  make_set();
  const struct {
    platform::answer answer;
    std::vector<std::size_t> marked;
  } cases[] = {
      {platform::answer::yes, {0, 1}},
      {platform::answer::no, {0}},
      {platform::answer::cancel, {}},
  };
  for (const auto& c : cases) {
    open(pak_builder().add("a/one.txt", "one").add("b/two.txt", "two, patched").add("three.txt", "three"));
    desk.window.questions.clear();
    desk.window.mod_sets.push_back(set);
    desk.window.answers.push_back(c.answer);
    commands::mark_from_mod_set(desk.state, desk.seams());
    ASSERT_EQ(desk.window.questions.size(), 1u);
    EXPECT_EQ(desk.window.questions[0].text,
              "1 entry of the mod set changed in the archive since the set was made:\n"
              "b/two.txt: changed in the archive since the set was made (3 bytes then, 12 now)\n\n"
              "Yes marks them anyway, No leaves them out.");
    std::vector<std::size_t> marked;
    for (const auto& [row, file] : marks()) marked.push_back(row);
    EXPECT_EQ(marked, c.marked);
  }
}

TEST_F(window_mod_sets, what_cannot_be_marked_marks_nothing) {
  make_set();
  // An archive without "b/two.txt", then a set whose file has gone.
  open(pak_builder().add("a/one.txt", "one"));
  desk.window.mod_sets.push_back(set);
  commands::mark_from_mod_set(desk.state, desk.seams());
  EXPECT_EQ(desk.window.messages.back(), "The archive holds no entry of these names:\nb/two.txt\n\nNothing was marked.");

  open(pak);
  std::filesystem::remove(dir / "sets/one.new");
  desk.window.mod_sets.push_back(set);
  commands::mark_from_mod_set(desk.state, desk.seams());
  // The file as the set's folder and its line make it ("\\" between them on Windows).
  const std::string& missing = desk.window.messages.back();
  EXPECT_EQ(missing.rfind("These replacement files cannot be found:\n" + dir / "sets", 0), 0u) << missing;
  EXPECT_NE(missing.find("one.new\n\nNothing was marked."), std::string::npos) << missing;
  EXPECT_EQ(missing.find("two.new"), std::string::npos) << missing;
  EXPECT_TRUE(marks().empty());

  // Without marks there is no set to save; a cancelled chooser writes nothing.
  commands::save_marks_as_mod_set(desk.state, desk.seams());
  EXPECT_EQ(desk.window.messages.back(), "No entry is marked for replacement: a mod set holds the marks.");
}

TEST_F(window_mod_sets, a_restored_backup_takes_the_archives_place_and_is_opened) {
  open(pak);
  const bytes original = pak.build();
  mark(2, "THREE!");
  ASSERT_EQ(save(), commands::save_outcome::saved);  // backup 1 holds the original
  const bytes saved = read_file(archive);

  // Cancelled at the table, then at the question: nothing changes.
  commands::restore_a_backup(desk.state, desk.seams());
  desk.window.rows.push_back(0);
  commands::restore_a_backup(desk.state, desk.seams());
  EXPECT_EQ(read_file(archive), saved);

  ASSERT_EQ(desk.window.row_choices.size(), 2u);
  const platform::row_choice& table = desk.window.row_choices[0];
  ASSERT_EQ(table.rows.size(), 1u);
  EXPECT_EQ(table.rows[0][0], "1");
  EXPECT_EQ(table.rows[0][3], "1");  // "three.txt" differs

  desk.window.rows.push_back(0);
  desk.window.answers.push_back(platform::answer::ok);
  commands::restore_a_backup(desk.state, desk.seams());
  EXPECT_EQ(read_file(archive), original);
  EXPECT_EQ(read_file(backup(2)), saved);  // the archive as it was is kept
  EXPECT_EQ(desk.window.status(), " Backup 1 restored; the archive as it was is kept as " + backup_text(2) + ".");
  EXPECT_EQ(desk.state.cat.entries[2].data_size, 5);  // opened again
}

}  // namespace
