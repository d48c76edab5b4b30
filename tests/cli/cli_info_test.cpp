// stowix-cli info: the window's entry report on standard output.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/load_archive.h"
#include "commands/entry_report.h"
#include "support/cli_runner.h"
#include "support/fake_seams.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

TEST(cli_info, prints_the_report_of_each_match_with_the_registry_game_directory) {
#ifdef _WIN32
  GTEST_SKIP() << "the Wine prefix is a Linux layer; Windows has its registry (win32_files_test.cpp)";
#endif
  temp_dir dir;
  pak_builder pak;
  pak.add("textures/wall.bmp", std::string(1536, 'w')).add("sound/wall.wav", "ab").add("intro.bik", "");
  const std::string archive = write_file(dir / "x.pak", pak.build());
  std::filesystem::create_directories(dir / "prefix");
  // The program is run with WINEPREFIX set to dir/prefix, and the expected reports assume it takes
  // the game directory from the InstallDir value in this registry file.
  write_file(dir / "prefix/system.reg",
             std::string("[Software\\\\Orvane\\\\Dunmarrow] 1\n\"InstallDir\"=\"D:\\\\Games\\\\Dunmarrow\\\\\"\n"));

  // The same text the window shows, from the same session.
  fake_desk desk;
  ASSERT_TRUE(commands::load_archive(desk.state, archive, desk.seams()));
  // Set to the registry's value, so that the report built here can equal the program's output.
  desk.state.game_directory = "D:\\Games\\Dunmarrow\\";
  const std::vector<std::string> env = {"LC_ALL=C", "WINEPREFIX=" + (dir / "prefix")};

  const struct {
    std::vector<std::string> selectors;
    std::vector<std::size_t> rows;
  } cases[] = {{{"sound/wall.wav"}, {1}}, {{"#3"}, {2}}, {{"*wall*"}, {0, 1}}, {{"#3", "Sound\\Wall.WAV"}, {2, 1}}};
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"info", archive};
    arguments.insert(arguments.end(), c.selectors.begin(), c.selectors.end());
    const auto result = run_program(STOWIX_CLI, {arguments, {}, {}, env});
    // One report per match, an empty line between them.
    std::string expected;
    for (const std::size_t row : c.rows) expected += (expected.empty() ? "" : "\n") + commands::entry_report(desk.state, row) + "\n";
    EXPECT_EQ(result.status, 0) << c.selectors[0];
    EXPECT_EQ(result.out, expected) << c.selectors[0];
    EXPECT_EQ(result.err, "") << c.selectors[0];
  }
  // For #1, textures/wall.bmp, the original path is the game directory joined with the entry's
  // folder by backslashes, ending in "textures\\".
  EXPECT_NE(run_program(STOWIX_CLI, {{"info", archive, "#1"}, {}, {}, env}).out.find("Original path: \t\tD:\\Games\\Dunmarrow\\textures\\ \n"),
            std::string::npos);

  // An unmatched selector gives status 2 with only the message on stderr; giving no selector at
  // all is also status 2.
  const auto none = run_program(STOWIX_CLI, {{"info", archive, "nothing.txt"}, {}, {}, env});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "stowix-cli: No entry matches nothing.txt\n");
  EXPECT_EQ(run_program(STOWIX_CLI, {{"info", archive}, {}, {}, env}).status, 2);
}
