// stowix-cli on Windows: names beyond the system's code page, two saves at
// once, devices as replacements, and no terminal where NUL is standard input.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include <windows.h>

#include "platform/win32/win32_files.h"
#include "support/cli_runner.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

std::filesystem::path u8(const std::string& text) { return std::filesystem::path(std::u8string(text.begin(), text.end())); }

std::string write_u8(const std::string& path, const bytes& content) {
  std::filesystem::create_directories(u8(path).parent_path());
  FILE* file = _wfopen(u8(path).c_str(), L"wb");
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
  return path;
}

cli_result run(const temp_dir& dir, const std::vector<std::string>& arguments) {
  return run_program(STOWIX_CLI, {arguments, dir.path(), {}});
}

}  // namespace

// Names of archives, files and directories in any script: the program takes
// its arguments from the wide command line and hands them on as they are.
TEST(cli_windows, names_beyond_the_code_page) {
  temp_dir dir;
  pak_builder pak;
  pak.add(entry("textures/caf\xe9.bmp", "old")).add("readme", "text");
  for (const std::string folder : {"Spi\xc3\xa9le \xe2\x82\xac", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}) {
    SCOPED_TRACE(folder);
    const std::string archive = write_u8(dir / folder + "/x \xc3\xa9.pak", pak.build());
    const std::string replacement = write_u8(dir / folder + "/ne\xc3\xbc.bmp", bytes{'n', 'e', 'w'});
    const std::string game = dir / folder + "/g\xc3\xa4me";

    const auto list = run(dir, {"list", archive});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "|textures\\|caf\xc3\xa9.bmp|3 Bytes|Bitmap\n||readme|4 Bytes|\n");

    const auto replaced = run(dir, {"replace", "--game-dir", game, archive, "textures/caf\xc3\xa9.bmp=" + replacement});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.out.find("Backup: " + as_printed(game + "/packs/Stowix Backups/x \xc3\xa9.pak.1")),
              std::string::npos)
        << replaced.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(u8(game + "/packs/Stowix Backups/x \xc3\xa9.pak.1")));
    EXPECT_EQ(run(dir, {"extract", "-O", archive, "#1"}).out, "new");

    const auto extracted = run(dir, {"extract", "-C", dir / folder + "/out", archive});
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(u8(dir / folder + "/out/textures/caf\xc3\xa9.bmp")));
  }
}

// Data goes through standard input and output byte for byte: no CR added
// before LF, none taken away, and Ctrl+Z is no end of the data.
TEST(cli_windows, standard_streams_carry_bytes) {
  temp_dir dir;
  const std::string archive = write_u8(dir / "d\xc3\xa9p\xc3\xb4t/x.pak", pak_builder().add("a.bin", "old").build());
  const char raw[] = "line\nother\r\n\x1a after Ctrl+Z\0 and NUL\r";
  const std::string data(raw, sizeof raw - 1);
  cli_call call{{"replace", "--game-dir", dir / "game", archive, "a.bin=-"}, dir.path(), data};
  const auto replaced = run_program(STOWIX_CLI, call);
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(run(dir, {"extract", "-O", archive, "a.bin"}).out, data);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(u8(dir / "d\xc3\xa9p\xc3\xb4t")), {}), 1);
}

// Two programs save one archive at the same moment, again and again: each
// either saves, or is told that the other one saves it, or (the archive is
// read unshared) cannot read it while the other one does; the archive stays
// whole and every backup stands for one save.
TEST(cli_windows, two_saves_at_once) {
  temp_dir dir;
  pak_builder pak;
  for (int k = 0; k < 200; ++k) pak.add("f" + std::to_string(k) + ".txt", std::string(2000, 'x'));
  const std::string archive = write_file(dir / "x.pak", pak.build());
  write_file(dir / "a.txt", std::string("from a"));
  write_file(dir / "b.txt", std::string("from b"));
  const std::string game = dir / "game";
  int saved = 0;
  std::size_t backups_kept = 0;  // by a save that the other one's open archive kept from taking the name
  for (int round = 0; round < 8; ++round) {
    auto first = std::async(std::launch::async, [&] {
      return run(dir, {"replace", "--game-dir", game, archive, "f1.txt=" + (dir / "a.txt")});
    });
    const auto second = run(dir, {"replace", "--game-dir", game, archive, "f2.txt=" + (dir / "b.txt")});
    for (const auto& result : {first.get(), second}) {
      ASSERT_TRUE(result.status == 0 || result.status == 1) << result.err;
      if (result.status == 0) ++saved;
      if (result.status == 1) {
        EXPECT_TRUE(result.err.find("is being saved by another") != std::string::npos ||
                    result.err.find(": " + platform::system_error_text(ERROR_SHARING_VIOLATION) + "\n") != std::string::npos ||
                    result.err.find("Error reading the file") != std::string::npos ||
                    result.err.find("could not take the name") != std::string::npos)
            << result.err;
        if (result.err.find("a copy of the unchanged archive, stays as") != std::string::npos) ++backups_kept;
      }
    }
    const auto check = run(dir, {"check", archive});
    ASSERT_EQ(check.status, 0) << check.out << check.err;
  }
  EXPECT_GE(saved, 1);
  std::size_t backups = 0;
  for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator(game + "/packs/Stowix Backups")) ++backups;
  EXPECT_EQ(backups, static_cast<std::size_t>(saved) + backups_kept);
}

// A path that begins with a slash (from the current drive's root; under
// Wine a Linux path) looks like an option of some Windows programs: here it
// is a path, whether or not a file is there.
TEST(cli_windows, a_path_with_a_leading_slash_is_no_option) {
  temp_dir dir;
  for (const std::string path : {"/tmp/stowix-none.pak", "/x.pak"}) {
    const auto result = run(dir, {"list", path});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.err.rfind("stowix-cli: " + path + ": ", 0), 0u) << result.err;
  }
}

// Devices and directories are refused as replacements; the archive stays.
TEST(cli_windows, devices_are_no_replacements) {
  temp_dir dir;
  const pak_builder pak = pak_builder().add("readme", "text");
  const std::string archive = write_file(dir / "x.pak", pak.build());
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {"NUL", "the replacement of readme, NUL, is a character device, not a regular file"},
      {"CON", "the replacement of readme, CON, is "},
      {dir.path(), ": Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result = run(dir, {"replace", "--game-dir", dir / "game", archive, "readme=" + c.file});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(read_file(archive), pak.build());
  }
}

// NUL as standard input is a character device but no console: nobody can
// answer, so existing files are kept without a question.
TEST(cli_windows, nul_input_is_no_terminal) {
  temp_dir dir;
  write_file(dir / "x.pak", pak_builder().add("a.txt", "a").add("b.txt", "b").build());
  EXPECT_EQ(run(dir, {"extract", "-C", "out", "x.pak"}).status, 0);
  const std::string command = as_printed(STOWIX_CLI) + " extract -C out x.pak < NUL";
  const auto again = run_program("cmd.exe", {{"/c", command}, dir.path(), {}});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out, "0 files written, 2 existing files left alone, 0 entries refused.\n");
}

// "/?" is the help of Windows' own tools: the same text as --help, for the
// program and for a command.
TEST(cli_windows, slash_question_mark_is_help) {
  temp_dir dir;
  for (const std::vector<std::string>& words : {std::vector<std::string>{}, std::vector<std::string>{"list"}}) {
    std::vector<std::string> asked = words, help = words;
    asked.push_back("/?");
    help.push_back("--help");
    const auto answered = run(dir, asked);
    EXPECT_EQ(answered.status, 0) << answered.err;
    EXPECT_EQ(answered.out, run(dir, help).out);
    EXPECT_NE(answered.out, "");
  }
}
