// stowix-cli as scripts use it: the argument table, exact listings, data to
// a pipe, entry names as Windows names, progress, and where files went.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/cli_runner.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

// Runs the built program with these arguments and no working directory given, feeding `input` on
// standard input.
cli_result run(const std::vector<std::string>& arguments, const std::string& input = {}) {
  return run_program(STOWIX_CLI, {arguments, {}, input});
}

// Holds three entries in this order: 1 "textures/WALL.BMP" (1536 bytes of 'w'), 2
// "textures/wall.bmp" ("lower") and 3 "sound/door.wav" ("dd"). The first two differ only in case,
// which the selection tests rely on.
std::string make_archive(const temp_dir& dir) {
  pak_builder pak;
  pak.add("textures/WALL.BMP", std::string(1536, 'w')).add("textures/wall.bmp", "lower").add("sound/door.wav", "dd");
  return write_file(dir / "x.pak", pak.build());
}

}  // namespace

TEST(cli_arguments, each_wrong_call_names_its_word_and_exits_2) {
  temp_dir dir;
  const std::string archive = make_archive(dir);
  const struct {
    std::vector<std::string> arguments;
    std::string message;  // the first line on standard error
  } cases[] = {
      {{}, "stowix-cli: A subcommand is required"},
      {{"frobnicate", archive}, "stowix-cli: unknown command: frobnicate"},
      {{"list"}, "stowix-cli: ARCHIVE is required"},
      {{"list", archive, "extra"}, "stowix-cli: The following argument was not expected: extra"},
      {{"list", "--long", "--json", archive}, "stowix-cli: --long excludes --json"},
      {{"list", archive, "--exclude", "*.wav"}, "stowix-cli: unknown option --exclude"},
      {{"--bogus"}, "stowix-cli: unknown option --bogus"},
      {{"list", "-Z", archive}, "stowix-cli: unknown option -Z"},
      {{"info", archive}, "stowix-cli: ENTRY is required"},
      {{"extract", "--overwrite=maybe", archive}, "stowix-cli: --overwrite: maybe not in {yes,no,ask}"},
      {{"extract", archive, "-C"}, "stowix-cli: --directory: 1 required DIR missing"},
      {{"extract", "--original", "--flat", archive}, "stowix-cli: --flat excludes --original"},
      {{"extract", "-O", "-C", "out", archive}, "stowix-cli: --directory excludes --stdout"},
      {{"replace", archive, "wall.bmp"}, "stowix-cli: ENTRY=FILE: 'wall.bmp' is not of the form ENTRY=FILE"},
      {{"replace", archive, "=file"}, "stowix-cli: ENTRY=FILE: '=file' is not of the form ENTRY=FILE"},
      {{"check", archive, "--dry-run"}, "stowix-cli: unknown option --dry-run"},
  };
  // Every wrong call must exit 2, print the expected first line on standard error, mention --help
  // somewhere in it, and write nothing to standard output.
  for (const auto& c : cases) {
    std::string shown;
    // The arguments joined with spaces, so a failing case names itself in the test output.
    for (const auto& word : c.arguments) shown += word + " ";
    const auto result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << shown;
    // Compares only the first line; when standard error holds no newline, find gives npos and
    // substr takes it all.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.message) << shown;
    EXPECT_NE(result.err.find("--help"), std::string::npos) << shown;
    EXPECT_EQ(result.out, "") << shown;
  }
}

TEST(cli_arguments, version_and_help_of_every_command) {
  const auto version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "stowix-cli 1.0.1.0 (Qel Stowix 1.01)\n");

  // Each subcommand's --help goes to standard output with status 0, a usage line and an
  // exit-status section, and nothing goes to standard error.
  for (const std::string command : {"list", "info", "extract", "replace", "check"}) {
    const auto help = run({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find("Usage: stowix-cli " + command), std::string::npos) << command << help.out;
    EXPECT_NE(help.out.find("Exit status: 0 done"), std::string::npos) << command;
    EXPECT_EQ(help.err, "") << command;
  }
  const auto help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  // The top-level help lists each command indented by two spaces and followed by a space.
  for (const char* command : {"list", "info", "extract", "replace", "check"})
    EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
}

// Files that exist but are not usable archives exit 1, not the 2 of a wrong call. Each message is
// "stowix-cli: PATH: reason". short.pak holds "KAPB" plus two bytes, which are too few to read the
// archive from.
TEST(cli_arguments, file_errors_name_the_file_and_the_reason) {
  temp_dir dir;
  write_file(dir / "empty.pak", std::string());
  write_file(dir / "not.pak", std::string("PK\3\4 not a pak"));
  write_file(dir / "short.pak", std::string("KAPB\1\0"));
  std::filesystem::create_directory(dir / "folder.pak");
  const struct {
    std::string file;
    std::string err;
  } cases[] = {
      {dir / "missing.pak", "stowix-cli: " + (dir / "missing.pak") + ": " + missing_file_reason() + "\n"},
      {dir / "folder.pak", "stowix-cli: " + (dir / "folder.pak") + ": Is a directory\n"},
      {dir / "empty.pak", "stowix-cli: " + (dir / "empty.pak") + ": the file is empty\n"},
      {dir / "not.pak", "stowix-cli: " + (dir / "not.pak") + ": not a PAK archive (it does not begin with \"KAPB\")\n"},
      {dir / "short.pak", "stowix-cli: " + (dir / "short.pak") +
                              ": Error reading the file: the archive is cut short or cannot be read\n"},
  };
  for (const auto& c : cases) {
    // Each command that opens the archive reports the same message.
    for (const std::string command : {"list", "check", "extract"}) {
      const auto result = run({command, c.file});
      EXPECT_EQ(result.status, 1) << command << " " << c.file;
      EXPECT_EQ(result.err, c.err) << command << " " << c.file;
    }
  }
}

TEST(cli_list, long_and_json_give_exact_fields_and_keep_odd_names_intact) {
  temp_dir dir;
  pak_builder pak;
  // Windows-1252 bytes, a "|", a control character and an undefined code (0x81).
  pak.add("d\xe9j\xe0/a|b\x01.txt", "abc").add("big.bmp", std::string(1536, 'x')).add("c\x81.wav", "");
  const std::string archive = write_file(dir / "x.pak", pak.build());
  // The data offsets come from the builder, so the expected text does not depend on the header
  // layout.
  const std::string offsets[] = {std::to_string(data_offset_of(pak, 0)), std::to_string(data_offset_of(pak, 1)),
                                 std::to_string(data_offset_of(pak, 2))};

  const auto json = run({"list", "--json", archive});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"number\":1,\"offset\":" + offsets[0] +
                ",\"size\":3,\"size_text\":\"3 Bytes\",\"type\":\"ASCII\",\"name\":\"d\xc3\xa9j\xc3\xa0/a|b\\u0001.txt\"},\n"
                "  {\"number\":2,\"offset\":" + offsets[1] +
                ",\"size\":1536,\"size_text\":\"1.50 KB\",\"type\":\"Bitmap\",\"name\":\"big.bmp\"},\n"
                "  {\"number\":3,\"offset\":" + offsets[2] +
                ",\"size\":0,\"size_text\":\"0 Bytes\",\"type\":\"Wave Audio\",\"name\":\"c\xc2\x81.wav\"}\n"
                "]\n");

  const auto long_form = run({"list", "--long", archive});
  EXPECT_EQ(long_form.status, 0);
  // Builds one row: the number, then offset and size each right-aligned in 11 columns, then the
  // size text and type each left-aligned in 10. "Wave Audio" is ten characters and gets no
  // padding; "size text" gets one space.
  auto row = [](const std::string& number, const std::string& offset, const std::string& size,
                const std::string& size_text, const std::string& type, const std::string& name) {
    std::string line = number + " " + std::string(11 - offset.size(), ' ') + offset + " " +
                       std::string(11 - size.size(), ' ') + size + "  " + size_text +
                       std::string(10 - size_text.size(), ' ') + "  " + type + std::string(10 - type.size(), ' ') +
                       "  " + name + "\n";
    return line;
  };
  // The long form escapes "|" as \x7c and unprintable or undefined bytes as \xNN, but still gives
  // accented letters in UTF-8. The footer totals 3 + 1536 + 0 = 1539 bytes.
  EXPECT_EQ(long_form.out, row("#", "offset", "size", "size text", "type", "name") +
                               row("1", offsets[0], "3", "3 Bytes", "ASCII", "d\xc3\xa9j\xc3\xa0/a\\x7cb\\x01.txt") +
                               row("2", offsets[1], "1536", "1.50 KB", "Bitmap", "big.bmp") +
                               row("3", offsets[2], "0", "0 Bytes", "Wave Audio", "c\\x81.wav") + "3 entries, 1539 bytes\n");
}

TEST(cli_extract_data, stdout_gives_the_data_byte_for_byte_and_nothing_else) {
  temp_dir dir;
  std::string binary;
  // 3 MiB plus 7 bytes whose values run through NUL, CR, LF and 0xFF, so any newline translation
  // or stop at NUL would change the output.
  for (unsigned k = 0; k < 3 * 1024 * 1024 + 7; ++k) binary += static_cast<char>((k * 7919u) >> 3);
  pak_builder pak;
  pak.add("a.bin", binary).add("empty", "").add("b.txt", std::string("\0\n\r\xff", 4));
  const std::string archive = write_file(dir / "x.pak", pak.build());

  const auto one = run({"extract", "-O", archive, "a.bin"});
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.err, "");
  // Compared with == rather than EXPECT_EQ, so a failure prints the size instead of megabytes of
  // data.
  EXPECT_TRUE(one.out == binary) << one.out.size();

  // Several entries: their data one after the other, in the archive's order.
  const auto several = run({"extract", "--stdout", archive, "b.txt", "*"});
  EXPECT_EQ(several.status, 0);
  EXPECT_TRUE(several.out == binary + std::string("\0\n\r\xff", 4)) << several.out.size();
  // Writing to standard output must leave no file in the current directory.
  EXPECT_FALSE(std::filesystem::exists("a.bin"));

  // An unmatched name is a wrong call (status 2) with nothing on standard output.
  const auto missing = run({"extract", "-O", archive, "nothing"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "stowix-cli: No entry matches nothing\n");
}

TEST(cli_extract_data, windows_names_and_exclusions) {
  temp_dir dir;
  const std::string archive = make_archive(dir);
  // Each selection is passed after the archive with -O, and the entries' data is compared in
  // archive order.
  const struct {
    std::vector<std::string> selection;
    std::string out;
  } cases[] = {
      {{"textures\\wall.bmp"}, "lower"},
      {{"textures/WALL.BMP"}, std::string(1536, 'w')},  // the exact case among two
      {{"TEXTURES/WALL.BMP"}, std::string(1536, 'w') + "lower"},  // no exact one: both
      {{"Sound/Door.WAV"}, "dd"},                        // the only one, in any case
      {{"*.bmp", "--exclude", "*WALL.BMP"}, ""},         // exclusions ignore case too
      {{"*", "--exclude", "textures\\*"}, "dd"},
      {{"*", "--exclude", "#1", "--exclude", "sound/*"}, "lower"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"extract", "-O", archive};
    arguments.insert(arguments.end(), c.selection.begin(), c.selection.end());
    const auto result = run(arguments);
    EXPECT_EQ(result.status, 0) << c.selection[0];
    EXPECT_TRUE(result.out == c.out) << c.selection[0] << ": " << result.out.size() << " bytes";
  }
}

TEST(cli_progress, progress_line_on_a_terminal_only) {
  temp_dir dir;
  pak_builder pak;
  // 300 entries of 1000 bytes each.
  for (int k = 0; k < 300; ++k) pak.add("f" + std::to_string(k) + ".txt", std::string(1000, 'x'));
  const std::string archive = write_file(dir / "x.pak", pak.build());

  // On a pipe: nothing but the summary.
  const auto piped = run({"extract", "-C", dir / "piped", archive});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.err, "");
  // When not on a terminal, standard error stays empty and the summary line is the only output.
  EXPECT_EQ(piped.out, "300 files written, 0 existing files left alone, 0 entries refused.\n");

#ifndef _WIN32
  // On a pseudo-terminal (script(1) gives the program one): a percentage line, ended.
  const std::string command = std::string("'") + STOWIX_CLI + "' extract -C '" + (dir / "tty") + "' '" + archive + "'";
  // script's -q, -f, -e and -c make it quiet, flush at once, return the command's status and run
  // the command given, with the typescript thrown into /dev/null.
  const auto terminal = run_program("/usr/bin/script", {{"-qfec", command, "/dev/null"}, {}, {}});
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  EXPECT_NE(terminal.out.find("\r100%"), std::string::npos) << terminal.out;
  // The progress line is redrawn after "\r". Four spaces then blank out "100%" before the summary
  // is written over it.
  EXPECT_NE(terminal.out.find("\r    \r300 files written"), std::string::npos) << terminal.out;
#endif
}

// -v names each file (extract) or entry (replace) written, escaped as
// listings are; -q leaves standard output empty and shows no progress.
TEST(cli_progress, verbose_names_what_is_written_and_quiet_says_nothing) {
  temp_dir dir;
#ifdef _WIN32
  const std::string odd = "a/b-c.txt", odd_printed = "a/b-c.txt";  // Windows holds no "|" in a name
#else
  // In printed paths "|" appears as \x7c, as in the long listing.
  const std::string odd = "a/b|c.txt", odd_printed = "a/b\\x7cc.txt";
#endif
  const std::string archive =
      write_file(dir / "x.pak", pak_builder().add(odd, "bar").add("a/d.txt", "d").add("top.txt", "t").build());
  // Splits the text into lines and sorts them, so two outputs compare as sets of lines.
  const auto lines_of = [](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());  // writer threads finish files in any order
    return lines;
  };

  const auto verbose = run({"extract", "-v", "-C", dir / "v", archive});
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_EQ(verbose.err, "");
  EXPECT_EQ(lines_of(verbose.out),
            lines_of(as_printed(dir / "v/" + odd_printed) + "\n" + as_printed(dir / "v/a/d.txt") + "\n" +
                     as_printed(dir / "v/top.txt") + "\n3 files written, 0 existing files left alone, 0 entries refused.\n"));
  // Sorting hides the order, so this checks separately that the output ends with the summary. The
  // file lines end in "txt", so only the summary ends with ".".
  EXPECT_EQ(verbose.out.substr(verbose.out.size() - 2), ".\n") << "the summary comes last";

  // Kept files are not named; one written file is "1 file".
  write_file(dir / "v/top.txt", std::string("mine"));
  // top.txt was just overwritten with "mine" and a/d.txt exists from the first run, so -k keeps
  // both: 0 written, 2 left alone.
  const auto kept = run({"extract", "-v", "-k", "-C", dir / "v", archive, "top.txt", "a/d.txt"});
  EXPECT_EQ(kept.out, "0 files written, 2 existing files left alone, 0 entries refused.\n");
  // -y overwrites top.txt, and a count of one reads "1 file", not "1 files".
  const auto one = run({"extract", "-v", "-y", "-C", dir / "v", archive, "top.txt"});
  EXPECT_EQ(one.out, as_printed(dir / "v/top.txt") + "\n1 file written, 0 existing files left alone, 0 entries refused.\n");

  const auto quiet = run({"extract", "-q", "-C", dir / "q", archive});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out + quiet.err, "");
  // -q silences the output but still writes the files.
  EXPECT_TRUE(std::filesystem::exists(dir / "q/a/d.txt"));
  // Errors still show with -q.
  const auto unmatched = run({"extract", "-q", "-C", dir / "q", archive, "none.txt"});
  EXPECT_EQ(unmatched.status, 2);
  EXPECT_EQ(unmatched.out, "");
  EXPECT_EQ(unmatched.err, "stowix-cli: No entry matches none.txt\n");

  write_file(dir / "new.txt", std::string("new"));
  const std::string game = dir / "game";
  const auto replaced = run({"replace", "-v", "--game-dir", game, archive, "a/*=" + (dir / "new.txt")});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.out.substr(0, replaced.out.find(" ")), odd_printed + "\na/d.txt\n");
  EXPECT_NE(replaced.out.find("successfully altered.  2 entries were replaced.\nBackup: "), std::string::npos)
      << replaced.out;
  const auto quiet_replace = run({"replace", "-q", "--game-dir", game, archive, "top.txt=" + (dir / "new.txt")});
  EXPECT_EQ(quiet_replace.status, 0) << quiet_replace.err;
  EXPECT_EQ(quiet_replace.out + quiet_replace.err, "");
  // The second replace of x.pak under the same game directory numbers its backup .2, after the
  // first replace's .1.
  EXPECT_TRUE(std::filesystem::exists(game + "/packs/Stowix Backups/x.pak.2"));

#ifndef _WIN32
  // On a terminal -q shows no percentage either.
  pak_builder many;
  for (int k = 0; k < 300; ++k) many.add("f" + std::to_string(k) + ".txt", std::string(1000, 'x'));
  const std::string big = write_file(dir / "big.pak", many.build());
  const std::string command = std::string("'") + STOWIX_CLI + "' extract -q -C '" + (dir / "tty") + "' '" + big + "'";
  const auto terminal = run_program("/usr/bin/script", {{"-qfec", command, "/dev/null"}, {}, {}});
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  EXPECT_EQ(terminal.out, "");
#endif
}

TEST(cli_game_directory, original_and_replace_say_where_files_went) {
  temp_dir dir;
  const std::string archive = make_archive(dir);
  const std::string game = dir / "game";

  // --original writes the entry under the game directory with its own directories kept, and the
  // output says where.
  const auto extracted = run({"extract", "--original", "--game-dir", game, archive, "sound/*"});
  EXPECT_EQ(extracted.status, 0) << extracted.err;
  EXPECT_EQ(extracted.out, "Extracted under " + game + "/\n1 file written, 0 existing files left alone, 0 entries refused.\n");
  EXPECT_EQ(read_file(game + "/sound/door.wav"), (bytes{'d', 'd'}));

  const auto info = run({"info", "--game-dir", game + "/", archive, "#3"});
  // The game directory was given with a trailing "/", which is not doubled. The entry's own
  // directory follows with a backslash.
  EXPECT_NE(info.out.find("Original path: \t\t" + game + "/sound\\ \n"), std::string::npos) << info.out;

  write_file(dir / "new.wav", std::string("new"));
  // The entry is typed with "\" between directories. This is the first replace in this game
  // directory, so the backup is x.pak.1.
  const auto replaced = run({"replace", "--game-dir", game, archive, "sound\\door.wav=" + (dir / "new.wav")});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  const std::string backup = game + "/packs/Stowix Backups/x.pak.1";
  EXPECT_NE(replaced.out.find("\nBackup: " + as_printed(backup) + "\n"), std::string::npos) << replaced.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(backup));
  // The archive itself was changed in place.
  EXPECT_EQ(run({"extract", "-O", archive, "sound/door.wav"}).out, "new");
}

// "link/.." is where the link's target lies, one up: a path folded by its
// text would name another directory, and a printed path must be where the file is.
TEST(cli_game_directory, printed_paths_are_where_the_files_are) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need privileges on Windows, and Wine has none";
#else
  temp_dir dir;
  const std::string archive = make_archive(dir);
  std::filesystem::create_directories(dir / "real/deep");
  std::filesystem::create_directory_symlink("real/deep", dir / "link");
  write_file(dir / "new.wav", std::string("new"));

  // Runs in `dir`: "link" leads to real/deep and ".." from there is real, so the backup lands in
  // dir/real/packs. The printed path keeps "link/.." as typed.
  cli_call call{{"replace", "--game-dir", "link/..", archive, "sound/door.wav=new.wav"}, dir.path(), {}};
  const auto replaced = run_program(STOWIX_CLI, call);
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(replaced.out.find("\nBackup: link/../packs/Stowix Backups/x.pak.1\n"), std::string::npos) << replaced.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "real/packs/Stowix Backups/x.pak.1"));

#endif
}

// On Linux a "\" typed in a path is a character of a file's name, in every
// path the user gives; entry names still take "\" or "/" between directories.
TEST(cli_arguments, paths_with_a_backslash_name_files_as_typed) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows a backslash separates directories";
#else
  temp_dir dir;
  // Each of these names contains "\" as an ordinary character, not a separator.
  std::filesystem::copy_file(make_archive(dir), dir / "odd\\name.pak");
  write_file(dir / "new\\door.wav", std::string("new"));
  write_file(dir / "list\\of names", std::string("sound\\door.wav\n"));
  std::filesystem::create_directories(dir / "game\\x");
  const auto in_dir = [&](std::vector<std::string> arguments) {
    return run_program(STOWIX_CLI, {std::move(arguments), dir.path(), {}});
  };

  // -1 prints names alone, one per line, in archive order.
  const auto listed = in_dir({"list", "-1", "odd\\name.pak"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "textures/WALL.BMP\ntextures/wall.bmp\nsound/door.wav\n");

  // -C, -T and @: the folder and the lists are named as typed; -v prints
  // the backslash of a name doubled, as listings do.
  for (const std::string list : {"-T", "@"}) {
    std::vector<std::string> arguments = {"extract", "-v", "-C", "out\\dir", "odd\\name.pak"};
    // The same list file is given once with -T and once as "@FILE"; its line "sound\door.wav"
    // selects sound/door.wav.
    if (list == "-T") arguments.insert(arguments.end(), {"-T", "list\\of names"});
    else arguments.push_back("@list\\of names");
    const auto extracted = in_dir(arguments);
    EXPECT_EQ(extracted.status, 0) << list << extracted.err;
    EXPECT_EQ(extracted.out, "out\\\\dir/sound/door.wav\n1 file written, 0 existing files left alone, 0 entries refused.\n")
        << list;
    EXPECT_EQ(read_file(dir / "out\\dir/sound/door.wav"), (bytes{'d', 'd'})) << list;
    std::filesystem::remove_all(dir / "out\\dir");
  }
  // "out\dir" named one directory; no "out" was made by splitting at the backslash.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));

  // The archive, ENTRY=FILE's file, the game directory and a mod set; the
  // entry is typed with "\" between directories.
  const auto replaced = in_dir({"replace", "--game-dir", "game\\x", "odd\\name.pak",
                                "sound\\door.wav=new\\door.wav", "--record", "my\\set"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  // The summary names the archive as typed, the backup is numbered .1, and the mod set file is
  // named as typed.
  EXPECT_EQ(replaced.out, " odd\\name.pak  successfully altered.  1 entry was replaced.\nBackup: game\\x/packs/Stowix "
                          "Backups/odd\\name.pak.1\nMod set: my\\set\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "game\\x/packs/Stowix Backups/odd\\name.pak.1"));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "my\\set"));
  const auto data = in_dir({"extract", "-O", "odd\\name.pak", "sound/door.wav"});
  EXPECT_EQ(data.out, "new");

  // The set gives the same replacement again.
  write_file(dir / "new\\door.wav", std::string("newer"));
  // The set names new\door.wav rather than holding its data, so replaying it brings the new
  // content "newer".
  const auto again = in_dir({"replace", "-q", "--game-dir", "game\\x", "odd\\name.pak", "--from", "my\\set", "--force"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(in_dir({"extract", "-O", "odd\\name.pak", "sound/door.wav"}).out, "newer");

  // What cannot be read is named as typed.
  const auto missing = in_dir({"extract", "-C", "out", "odd\\name.pak", "-T", "no\\list"});
  // A list that cannot be read is a wrong call (status 2), and the message names it as typed.
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "stowix-cli: no\\list: no such list of entries (a regular file was expected)\n");
#endif
}

// What archive tools have taught scripts to expect: names alone, NUL ends,
// short forms of the overwrite policy, and entry names read from a file.
TEST(cli_arguments, conventions_of_archive_tools) {
  temp_dir dir;
  const std::string archive = make_archive(dir);
  pak_builder odd;
  odd.add("line\nfeed.txt", "x").add("plain/a.txt", "y");
  const std::string odd_archive = write_file(dir / "odd.pak", odd.build());

  EXPECT_EQ(run({"list", "-1", archive}).out, "textures/WALL.BMP\ntextures/wall.bmp\nsound/door.wav\n");
  // A newline in a name is escaped as \x0a in the plain listing.
  EXPECT_EQ(run({"list", "-1", odd_archive}).out, "line\\x0afeed.txt\nplain/a.txt\n");
  // With --null, names are printed raw, each followed by NUL: 13 + 1 + 11 + 1 = 26 bytes.
  EXPECT_EQ(run({"list", "-1", "--null", odd_archive}).out, std::string("line\nfeed.txt\0plain/a.txt\0", 26));
  // --null without -1 is refused as a wrong call.
  EXPECT_EQ(run({"list", "--null", archive}).status, 2);

  // -k keeps what is there, -y replaces it.
  std::filesystem::create_directories(dir / "out/sound");
  write_file(dir / "out/sound/door.wav", std::string("mine"));
  const auto kept = run({"extract", "-k", "-C", dir / "out", archive, "sound/door.wav"});
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(read_file(dir / "out/sound/door.wav"), (bytes{'m', 'i', 'n', 'e'}));
  EXPECT_EQ(run({"extract", "-y", "-C", dir / "out", archive, "sound/door.wav"}).status, 0);
  EXPECT_EQ(read_file(dir / "out/sound/door.wav"), (bytes{'d', 'd'}));
  // -y and -k together are a wrong call.
  EXPECT_EQ(run({"extract", "-y", "-k", archive}).status, 2);

  // "@FILE" stands for FILE's lines in place, -T FILE adds its lines at the end.
  write_file(dir / "names.txt", std::string("sound/door.wav\r\n\ntextures/wall.bmp\n"));
  // Selections run in argument order. #1 gives WALL.BMP, "@" inserts the file's lines in place
  // (door, wall), and -T appends them again at the end. The CR of the CRLF line and the blank line
  // are dropped, and each "Name:" line shows the entry's last component.
  const auto reported = run({"info", archive, "#1", "-T", dir / "names.txt", "@" + (dir / "names.txt")});
  EXPECT_EQ(reported.status, 0) << reported.err;
  std::vector<std::string> names;
  for (std::size_t at = reported.out.find("Name: \t\t\t"); at != std::string::npos; at = reported.out.find("Name: \t\t\t", at + 1))
    names.push_back(reported.out.substr(at + 9, reported.out.find('\n', at) - at - 9));
  EXPECT_EQ(names, (std::vector<std::string>{"WALL.BMP", "door.wav", "wall.bmp", "door.wav", "wall.bmp"}));
  const auto missing_list = run({"extract", archive, "@" + (dir / "none.txt")});
  EXPECT_EQ(missing_list.status, 2);
  EXPECT_NE(missing_list.err.find("none.txt: no such list of entries"), std::string::npos) << missing_list.err;
  write_file(dir / "pairs.txt", std::string("sound/door.wav\n"));
  // For replace, every line read by -T must be an ENTRY=FILE pair; a bare entry name is a wrong
  // call.
  const auto not_pairs = run({"replace", "--dry-run", archive, "-T", dir / "pairs.txt"});
  EXPECT_EQ(not_pairs.status, 2);
  EXPECT_NE(not_pairs.err.find("is not of the form ENTRY=FILE"), std::string::npos) << not_pairs.err;
}
