// stowix-cli as a user calls it: output, messages and exit status.
#include <gtest/gtest.h>

#include <filesystem>


#include "support/cli_runner.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

cli_result run_cli(const std::string& arguments, const temp_dir& dir) {
  return run_command_line(STOWIX_CLI, dir.path(), arguments);
}

}  // namespace

TEST(cli_list, prints_rows_in_catalogue_order) {
  temp_dir dir;
  pak_builder pak;
  pak.add("textures/wall.bmp", std::string(1536, 'w')).add("readme", "").add("a/b/c.txt", "x");
  write_file(dir / "x.pak", pak.build());
  const auto result = run_cli("list '" + (dir / "x.pak") + "'", dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "|textures\\|wall.bmp|1.50 KB|Bitmap\n||readme|0 Bytes|\n|a\\b\\|c.txt|1 Bytes|ASCII\n");
  EXPECT_EQ(result.err, "");
}

TEST(cli_list, errors_and_wrong_calls) {
  temp_dir dir;
  write_file(dir / "not.pak", std::string("PK\3\4 not a pak"));
  write_file(dir / "short.pak", std::string("KAPB\1\0"));

  const struct {
    std::string arguments;
    int status;
    std::string err_start;
  } cases[] = {
      {"list '" + (dir / "not.pak") + "'", 1, "stowix-cli: " + (dir / "not.pak") + ": not a PAK archive"},
      {"list '" + (dir / "short.pak") + "'", 1, "stowix-cli: " + (dir / "short.pak") + ": Error reading the file"},
      {"list '" + (dir / "missing.pak") + "'", 1, "stowix-cli: " + (dir / "missing.pak") + ": " + missing_file_reason() + "\n"},
      {"list", 2, "stowix-cli: "},
      {"list a b", 2, "stowix-cli: "},
      {"frobnicate x", 2, "stowix-cli: "},
      {"", 2, "stowix-cli: "},
  };
  for (const auto& c : cases) {
    const auto result = run_cli(c.arguments, dir);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start) << c.arguments;
    EXPECT_EQ(result.out, "") << c.arguments;
  }
  const auto help = run_cli("--help", dir);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: stowix-cli"), std::string::npos);
}

// Names are the archive maker's choice: a line feed, a terminal's escape
// sequence or a "|" must neither make a row of its own nor split a field.
// Each line keeps five fields; the window's texts are unchanged.
TEST(cli_list, names_are_escaped_one_line_per_entry) {
  temp_dir dir;
  pak_builder pak;
  pak_entry c1 = entry("", "z");
  c1.name_units = {0x81, 'c', '1'};  // a C1 control
  pak_entry lone = entry("", "v");
  lone.name_units = {'s', 0xDC01, '/', 0x0141};  // half of a surrogate pair, then a real letter
  pak.add("readme.txt\n||setup.exe|12 Bytes|\x1b[2J", "x").add("dir|x/sub\x07/back\\slash", "y").add(c1).add(lone);
  pak.add("plain/name.txt", "w");
  write_file(dir / "x.pak", pak.build());
  const auto result = run_cli("list '" + (dir / "x.pak") + "'", dir);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "||readme.txt\\x0a\\x7c\\x7csetup.exe\\x7c12 Bytes\\x7c\\x1b[2J|1 Bytes|\n"
            "|dir\\x7cx\\sub\\x07\\|back\\\\slash|1 Bytes|\n"
            "||\\x81c1|1 Bytes|\n"
            "|s\\uDC01\\|\xc5\x81|1 Bytes|\n"
            "|plain\\|name.txt|1 Bytes|ASCII\n");

  const auto info = run_cli("info '" + (dir / "x.pak") + "' '#1'", dir);
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("readme.txt\\x0a\\x7c\\x7csetup.exe\\x7c12 Bytes\\x7c\\x1b[2J"), std::string::npos);
  EXPECT_EQ(info.out.find('\x1b'), std::string::npos);
}

// A registry value of another type is shown on standard error, as the window
// shows it, and the command goes on with an empty game directory.
TEST(cli_list, registry_error_is_shown_and_the_command_goes_on) {
#ifdef _WIN32
  GTEST_SKIP() << "the Wine prefix is a Linux layer; Windows has its registry (win32_files_test.cpp)";
#endif
  temp_dir dir;
  std::filesystem::create_directories(dir / "prefix");
  write_file(dir / "prefix/system.reg",
             std::string("[Software\\\\Orvane\\\\Dunmarrow] 1\n\"InstallDir\"=dword:00000001\n"));
  write_file(dir / "x.pak", pak_builder{}.add("a/b.txt", "x").build());
  const auto list = run_cli("list '" + (dir / "x.pak") + "'", dir);
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.err, "stowix-cli: Invalid data type for 'InstallDir'\n");
  EXPECT_EQ(list.out, "|a\\|b.txt|1 Bytes|ASCII\n");
  const auto info = run_cli("info '" + (dir / "x.pak") + "' '#1'", dir);
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("Original path: \t\ta\\ \n"), std::string::npos) << info.out;
}

// A listing into a full disk must not end as if it were whole.
TEST(cli_list, output_that_cannot_be_written_is_an_error) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no full device to write to";
#else
  temp_dir dir;
  pak_builder pak;
  for (int k = 0; k < 3000; ++k) pak.add("dir/file" + std::to_string(k) + ".txt", "x");
  write_file(dir / "x.pak", pak.build());
  for (const std::string command : {"list x.pak", "list --json x.pak", "list --long x.pak", "info x.pak '#1'",
                                    "check x.pak", "extract -O x.pak '#2'", "--help", "--version", "list --help"}) {
    SCOPED_TRACE(command);
    cli_call call;
    call.arguments = {"-c", "exec '" STOWIX_CLI "' " + command + " >/dev/full"};
    call.working_directory = dir.path();
    const auto result = run_program("/bin/sh", call);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "stowix-cli: standard output: No space left on device\n");
  }
#endif
}
