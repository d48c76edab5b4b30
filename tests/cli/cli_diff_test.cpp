// stowix-cli diff: what differs between two archives, or an archive and a folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/cli_runner.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

// Prepends the subcommand so each case lists only its operands, and runs the program with `dir` as
// its working directory, so the archive names below are relative to it; the third field is left
// empty.
cli_result diff(const temp_dir& dir, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "diff");
  return run_program(STOWIX_CLI, {arguments, dir.path(), {}});
}

}  // namespace

TEST(cli_diff, archives_entries_added_deleted_and_modified) {
  temp_dir dir;
  pak_builder old_pak;
  old_pak.add("same.txt", "same").add("gone.txt", "old").add("longer.txt", "abc").add("bytes.txt", "abc");
  // The name is left empty here and then given as raw code units, so the entry's name comes only
  // from name_units; the expected report below spells it as the escaped byte string.
  pak_entry polish = entry("", "x");
  polish.name_units = {0x0141, 0x00F3, 'd', 0x017A, '.', 't', 'x', 't'};
  old_pak.add("twice.txt", "1").add("twice.txt", "2").add(polish);
  pak_builder new_pak;
  // Another order, one entry more, lengths and bytes changed; the second
  // "twice.txt" pairs with the second.
  new_pak.add("bytes.txt", "abd").add("longer.txt", "abcd").add("same.txt", "same").add("new.txt", "n");
  new_pak.add("twice.txt", "1").add("twice.txt", "3");
  write_file(dir / "old.pak", old_pak.build());
  write_file(dir / "new.pak", new_pak.build());

  // D and M lines follow the old archive's order, then entries found only in the new one come as
  // A; same.txt is equal and left out. Of the two twice.txt pairs, "1"/"1" match and "2"/"3"
  // differ, giving a single M line. Status 1 means differences were found.
  const auto result = diff(dir, {"old.pak", "new.pak"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(result.out, "D gone.txt\nM longer.txt\nM bytes.txt\nM twice.txt\nD \xc5\x81\xc3\xb3\x64\xc5\xba.txt\nA new.txt\n");
  EXPECT_EQ(result.err, "");

  // An archive against itself gives status 0; the JSON form still prints a bracketed list, empty,
  // while the plain form prints nothing at all.
  const auto json = diff(dir, {"--json", "new.pak", "new.pak"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.out, "[\n]\n");
  const auto same = diff(dir, {"old.pak", "old.pak"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");
}

TEST(cli_diff, a_folder_is_read_as_the_game_tree) {
  temp_dir dir;
  pak_builder pak;
  pak.add("textures/wall.bmp", "wall").add("sound/door.wav", "door").add("readme", "text").add("../outside.txt", "x");
  write_file(dir / "x.pak", pak.build());
  write_file(dir / "outside.txt", std::string("x"));
  std::filesystem::create_directories(dir / "game/textures");
  std::filesystem::create_directories(dir / "game/sound/door.wav");  // a directory where a file should be
  write_file(dir / "game/textures/wall.bmp", std::string("WALL"));
  write_file(dir / "game/readme", std::string("text"));
  write_file(dir / "game/other.txt", std::string("not an entry"));

  // Only archive entries are looked up in the folder: other.txt is not reported, readme matches,
  // wall.bmp differs in letter case, and a directory at sound/door.wav counts as no file, hence D.
  // ../outside.txt is not looked up outside the folder, even though dir/outside.txt holds the same
  // byte, and stderr says so.
  const auto forward = diff(dir, {"x.pak", "game"});
  EXPECT_EQ(forward.status, 1) << forward.err;
  EXPECT_EQ(forward.out, "M textures/wall.bmp\nD sound/door.wav\n");
  EXPECT_NE(forward.err.find("../outside.txt: not compared"), std::string::npos) << forward.err;
  // With the sides swapped the folder is the old side, so the absent file turns into A; a trailing
  // slash on the folder name is accepted.
  const auto backward = diff(dir, {"--json", "game/", "x.pak"});
  EXPECT_EQ(backward.status, 1);
  EXPECT_EQ(backward.out, "[\n  {\"change\":\"M\",\"name\":\"textures/wall.bmp\"},\n  {\"change\":\"A\",\"name\":\"sound/door.wav\"}\n]\n");
}

TEST(cli_diff, trouble_is_status_2) {
  temp_dir dir;
  const bytes good = pak_builder{}.add("a", "b").build();
  write_file(dir / "x.pak", good);
  // Only the first 20 bytes of a valid archive, so reading it fails part way.
  write_file(dir / "cut.pak", bytes(good.begin(), good.begin() + 20));
  write_file(dir / "text.txt", std::string("not an archive"));
  std::filesystem::create_directories(dir / "folder");
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"x.pak", "missing.pak"}, "missing.pak: "},
      {{"cut.pak", "x.pak"}, "cut.pak: Error reading the file"},
      {{"x.pak", "text.txt"}, "text.txt: not a PAK archive"},
      {{"folder", "folder"}, "at least one side must be an archive"},
      {{"x.pak"}, "NEW is required"},
  };
  // Every failure is status 2 with nothing on stdout; for the missing file only the name prefix is
  // checked, the reason text is not pinned here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const auto result = diff(dir, c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}
