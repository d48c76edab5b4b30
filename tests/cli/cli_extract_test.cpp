// stowix-cli extract: where files go, existing files, unsafe names, errors.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/file_tree.h"
#include "support/cli_runner.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

// Runs stowix-cli in `dir` with `input` on standard input (a pipe, never a terminal).
cli_result run_cli(const std::string& arguments, const temp_dir& dir, const std::string& input = "") {
  return run_command_line(STOWIX_CLI, dir.path(), arguments, input);
}

// Pluralises by the count alone: counted(1, "file", "files") is "1 file", while counts 0 and 2
// give "0 files" and "2 files".
std::string counted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Builds the program's last stdout line; summary(1, 2, 0) is "1 file written, 2 existing files
// left alone, 0 entries refused." followed by a newline.
std::string summary(int written, int left_alone, int refused) {
  return counted(written, "file", "files") + " written, " + counted(left_alone, "existing file", "existing files") +
         " left alone, " + counted(refused, "entry", "entries") + " refused.\n";
}

// Each test starts from the same archive; its entries are #1 a/b/c.txt, #2 a/d.txt and #3 top.txt,
// in that order.
struct cli_extract : ::testing::Test {
  temp_dir dir;
  void SetUp() override {
    write_file(dir / "x.pak", pak_builder().add("a/b/c.txt", "c").add("a/d.txt", "d").add("top.txt", "t").build());
  }
};

}  // namespace

TEST_F(cli_extract, targets_by_option) {
  const struct {
    std::string arguments;
    std::vector<std::string> tree;  // under the place written to
    std::string place;
  } cases[] = {
      {"extract x.pak -C out", {"a/", "a/b/", "a/b/c.txt", "a/d.txt", "top.txt"}, "out"},
      {"extract -C out/ x.pak", {"a/", "a/b/", "a/b/c.txt", "a/d.txt", "top.txt"}, "out"},
      {"extract --flat -C out x.pak", {"c.txt", "d.txt", "top.txt"}, "out"},
      {"extract x.pak 'a/*' -C out", {"a/", "a/b/", "a/b/c.txt", "a/d.txt"}, "out"},
      {"extract x.pak '#3' top.txt -C out", {"top.txt"}, "out"},
#ifndef _WIN32  // the Wine prefix's C:\temp\ is a Linux layer
      {"extract --original x.pak", {"a/", "a/b/", "a/b/c.txt", "a/d.txt", "top.txt"}, "prefix/drive_c/temp"},
#endif
  };
  for (const auto& c : cases) {
    const auto result = run_cli(c.arguments, dir);
    EXPECT_EQ(result.status, 0) << c.arguments << result.err;
    // --original says where the files went.
    const std::string where = c.place == "out" ? "" : "Extracted under " + (dir / c.place) + "/\n";
    EXPECT_EQ(result.out, where + summary(static_cast<int>(std::count_if(
                                              c.tree.begin(), c.tree.end(), [](const std::string& p) { return p.back() != '/'; })),
                                          0, 0))
        << c.arguments;
    EXPECT_EQ(result.err, "") << c.arguments;
    EXPECT_EQ(tree_of(dir / c.place), c.tree) << c.arguments;
    // Each case removes its target, so the next one starts with no files even though the out cases
    // share a directory.
    std::filesystem::remove_all(dir / c.place);
  }
  // Without -C the current directory takes the tree.
  EXPECT_EQ(run_cli("extract x.pak top.txt", dir).status, 0);
  // top.txt lands directly in dir, the working directory the runner was given.
  EXPECT_EQ(text_of(dir / "top.txt"), "t");
}

TEST_F(cli_extract, existing_files_by_overwrite_policy) {
  const std::string question =
      "At least one of the files you have chosen for export already exists. Do you want to overwrite existing files? "
      "[y]es, [n]o, [c]ancel: ";
  // Before each case top.txt and a/b/c.txt exist holding "old" and a/d.txt does not; keeping
  // existing files therefore gives one written and two left alone, and overwriting gives three
  // written.
  const struct {
    std::string options;
    std::string input;
    int status;
    std::string top, c;  // contents afterwards; both existed holding "old"
    std::string out, err;
  } cases[] = {
      {"", "y\n", 0, "old", "old", summary(1, 2, 0), ""},  // not a terminal: keep, ask nobody
      {"--overwrite=no", "", 0, "old", "old", summary(1, 2, 0), ""},
      {"--overwrite=yes", "", 0, "t", "c", summary(3, 0, 0), ""},
      {"--overwrite=ask", "y\n", 0, "t", "c", summary(3, 0, 0), question},
      {"--overwrite=ask", "maybe\nn\n", 0, "old", "old", summary(1, 2, 0), question + question},
      {"--overwrite=ask", "c\n", 1, "old", "old", summary(0, 1, 0), question + "stowix-cli: Extraction cancelled.\n"},
      {"--overwrite=ask", "", 1, "old", "old", summary(0, 1, 0), question + "stowix-cli: Extraction cancelled.\n"},
  };
  // An unknown answer such as "maybe" repeats the question, then "n" keeps both files. A "c"
  // answer or end of input stops at the first existing file: it is counted as left alone, nothing
  // is written, not even the new a/d.txt, and the status is 1.
  for (const auto& c : cases) {
    // Recreated each time, because the previous case removed out.
    std::filesystem::create_directories(dir / "out/a/b");
    write_file(dir / "out/top.txt", std::string("old"));
    write_file(dir / "out/a/b/c.txt", std::string("old"));
    const auto result = run_cli("extract x.pak -C out " + c.options, dir, c.input);
    EXPECT_EQ(result.status, c.status) << c.options << c.input;
    EXPECT_EQ(text_of(dir / "out/top.txt"), c.top) << c.options << c.input;
    EXPECT_EQ(text_of(dir / "out/a/b/c.txt"), c.c) << c.options << c.input;
    EXPECT_EQ(result.out, c.out) << c.options << c.input;
    EXPECT_EQ(result.err, c.err) << c.options << c.input;
    std::filesystem::remove_all(dir / "out");
  }
}

TEST_F(cli_extract, unsafe_names_are_refused) {
  write_file(dir / "bad.pak", pak_builder().add("../../escape.txt", "x").add("ok.txt", "ok").add("C:/win.txt", "x").build());
  // Targets are relative to out/in, so ../../escape.txt would land at dir/escape.txt; it and the
  // drive-style C:/win.txt are refused, ok.txt is written, and the refusals make the status 1.
  const auto result = run_cli("extract bad.pak -C out/in", dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, summary(1, 0, 2));
  EXPECT_NE(result.err.find("2 entries were not extracted"), std::string::npos) << result.err;
  EXPECT_EQ(tree_of(dir / "out"), (std::vector<std::string>{"in/", "in/ok.txt"}));
  EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
}

TEST_F(cli_extract, an_entry_that_cannot_be_written_is_named_and_the_rest_follow) {
  // "a" as a file, then "a/b" below it; a directory standing where "d/sub" goes.
  write_file(dir / "clash.pak",
             pak_builder().add("a", "1").add("a/b", "2").add("d/sub", "3").add("ok.txt", "4").build());
  // A directory placed where the file d/sub would go.
  std::filesystem::create_directories(dir / "out/d/sub");
  // The file "a" is written first, so "a/b" cannot get its directory, and d/sub cannot replace the
  // directory. Both are named on stderr, a and ok.txt are still written, and neither failure
  // counts as left alone or refused; the summary gets its own extra line instead.
  const auto result = run_cli("extract clash.pak -C out", dir);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, summary(2, 0, 0) + "2 entries could not be written.\n");
  EXPECT_NE(result.err.find("stowix-cli: a/b: Error creating output directories."), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("stowix-cli: d/sub: Error writing the file"), std::string::npos) << result.err;
  EXPECT_EQ(text_of(dir / "out/a"), "1");
  EXPECT_EQ(text_of(dir / "out/ok.txt"), "4");
}

TEST_F(cli_extract, links_in_the_target_tree_are_not_followed) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need privileges on Windows, and Wine has none";
#endif
  // A linked directory below the chosen one would carry the entry elsewhere.
  std::filesystem::create_directories(dir / "outside");
  std::filesystem::create_directories(dir / "out");
  // The link target is relative to out, so out/a resolves to dir/outside; both entries under a/
  // are refused and only top.txt is written, giving summary(1, 0, 2).
  std::filesystem::create_directory_symlink("../outside", dir / "out/a");
  const auto linked = run_cli("extract x.pak -C out", dir);
  EXPECT_EQ(linked.status, 1);
  EXPECT_EQ(linked.out, summary(1, 0, 2));
  EXPECT_NE(linked.err.find("a/b/c.txt"), std::string::npos) << linked.err;
  EXPECT_EQ(tree_of(dir / "outside"), std::vector<std::string>{});
  std::filesystem::remove_all(dir / "out");

  // A dangling link at a target is an existing file: --overwrite=no keeps it.
  std::filesystem::create_directories(dir / "out");
  std::filesystem::create_symlink("../nowhere", dir / "out/top.txt");
  // With --overwrite=no the link stays as it is; writing through it would create dir/nowhere,
  // which must stay absent.
  const auto kept = run_cli("extract x.pak top.txt -C out --overwrite=no", dir);
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.out, summary(0, 1, 0));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "out/top.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

TEST_F(cli_extract, a_directory_that_looks_like_a_drive_is_a_directory_here) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows a drive is a drive";
#endif
  // Off Windows "c:out" is an ordinary relative directory under dir, not mapped onto the prefix's
  // drive_c.
  const auto result = run_cli("extract x.pak top.txt -C c:out", dir);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(text_of(dir / "c:out/top.txt"), "t");
  EXPECT_FALSE(std::filesystem::exists(dir / "prefix/drive_c/out"));
}

TEST_F(cli_extract, errors_and_wrong_calls) {
  pak_entry lying = entry("big.txt", "abc");
  // The header claims far more data than the three bytes stored, so reading the entry fails with
  // status 1, unlike the status 2 given for wrong calls and unmatched names below.
  lying.data_size = 1'000'000;
  write_file(dir / "damaged.pak", pak_builder().add(lying).build());

  const struct {
    std::string arguments;
    int status;
    std::string err_start;
  } cases[] = {
      {"extract damaged.pak -C out", 1, "stowix-cli: big.txt: Error reading the file\n"},
      {"extract missing.pak -C out", 1, "stowix-cli: missing.pak: " + missing_file_reason() + "\n"},
      {"extract x.pak nothing.txt -C out", 2, "stowix-cli: No entry matches nothing.txt\n"},
      {"extract", 2, "stowix-cli: "},
      {"extract -C out", 2, "stowix-cli: "},
      {"extract x.pak -C", 2, "stowix-cli: "},
      {"extract x.pak -C out -C other", 2, "stowix-cli: "},
      {"extract x.pak --original -C out", 2, "stowix-cli: "},
      {"extract x.pak --original --flat", 2, "stowix-cli: "},
      {"extract x.pak --overwrite=maybe", 2, "stowix-cli: "},
      {"extract x.pak --verbos", 2, "stowix-cli: unknown option --verbos"},
      {"extract x.pak -q -v", 2, "stowix-cli: "},
      {"extract x.pak -v -O", 2, "stowix-cli: "},
  };
  // Only the start of stderr is compared; where it is just "stowix-cli: " the case checks that an
  // error is reported, not its wording.
  for (const auto& c : cases) {
    const auto result = run_cli(c.arguments, dir);
    EXPECT_EQ(result.status, c.status) << c.arguments;
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start) << c.arguments << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out/big.txt")) << c.arguments;
  }
  // No case may leave big.txt or anything else under out, not even the damaged archive that got as
  // far as reading.
  EXPECT_EQ(tree_of(dir / "out"), std::vector<std::string>{});
}

// The archive itself, its temporary file and its backups are never written,
// however a target reaches them: by the game directory, by the folder the
// archive lies in, by a linked or second name of that folder, or by another
// name (a hard link) of the archive.
TEST_F(cli_extract, the_archive_and_its_own_files_are_never_written) {
  // Entry names are chosen to map onto the archive's own path, its temporary file, its backup, its
  // hard-linked second name, and one harmless file.
  const pak_builder pak = pak_builder()
                              .add("packs/data.pak", "5byte")
                              .add("data.pak", "bytes")
                              .add("data.pak.Stowix", "temp")
                              .add("packs/Stowix Backups/data.pak.1", "backup")
                              .add("alias.pak", "other name")
                              .add("fine.txt", "fine");
  // In the first case --original with --game-dir game sends packs/data.pak onto the archive and
  // the backup entry into the backups folder. Flat, packs/data.pak and data.pak both become
  // game/packs/data.pak, while the backup entry becomes packs/data.pak.1 outside the backups
  // folder, so it is not refused.
  const struct {
    const char* what;
    std::string arguments;
    std::vector<std::string> refused;  // as the message names them
  } cases[] = {
      {"into the game directory", "extract --original --game-dir game game/packs/data.pak --overwrite yes",
       {"packs/data.pak (the archive itself)", "packs/Stowix Backups/data.pak.1 (a backup of the archive)"}},
      {"flat into the archive's folder, where it has a second name",
       "extract --flat -C game/packs game/packs/data.pak --overwrite yes --game-dir game",
       {"packs/data.pak (the archive itself)", "data.pak (the archive itself)",
        "data.pak.Stowix (the archive's temporary file)", "alias.pak (the archive itself)"}},
#ifndef _WIN32  // symbolic links need privileges on Windows, and Wine has none
      {"through a linked folder", "extract --flat -C linked game/packs/data.pak --overwrite yes",
       {"packs/data.pak (the archive itself)", "data.pak (the archive itself)",
        "data.pak.Stowix (the archive's temporary file)", "alias.pak (the archive itself)"}},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir / "game");
    std::filesystem::create_directories(dir / "game/packs/Stowix Backups");
    // write_file returns the path it wrote, used below for the byte comparison and the hard link.
    const std::string archive = write_file(dir / "game/packs/data.pak", pak.build());
    write_file(dir / "game/packs/Stowix Backups/data.pak.1", std::string("the user's backup"));
    // alias.pak becomes a second name of the very same file, so comparing names alone cannot
    // refuse it.
    std::filesystem::create_hard_link(archive, dir / "game/packs/alias.pak");
#ifndef _WIN32
    std::filesystem::remove(dir / "linked");
    // The relative target resolves from the link's folder, dir, so "linked" reaches game/packs;
    // the old link is removed first because each case makes it anew.
    std::filesystem::create_directory_symlink("game/packs", dir / "linked");
#endif
    const auto result = run_cli(c.arguments, dir);
    // Refusals make the status 1 in every case, even though fine.txt is written.
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(read_file(archive), pak.build()) << "the archive is unchanged";
    EXPECT_EQ(text_of(dir / "game/packs/Stowix Backups/data.pak.1"), "the user's backup");
    EXPECT_FALSE(std::filesystem::exists(dir / "game/packs/data.pak.Stowix"));
    std::string named;
    // Each name is preceded by a newline and the program's name, so the refusals must stand on
    // consecutive stderr lines in exactly this order.
    for (const auto& name : c.refused) named += "\nstowix-cli: " + name;
    EXPECT_NE(result.err.find(named), std::string::npos) << result.err;
    // The refused count in the stdout summary equals the names listed, e.g. "4 entries refused."
    // for the flat cases.
    EXPECT_NE(result.out.find(counted(static_cast<int>(c.refused.size()), "entry", "entries") + " refused."), std::string::npos)
        << result.out;
  }
}

// Names that one file system takes as one file: on Windows letter case does
// not tell names apart, a trailing dot or blank is dropped, and "nul.txt" is
// a device; on Linux every one of them is a file of its own.
TEST_F(cli_extract, names_that_the_file_system_takes_as_one) {
  write_file(dir / "c.pak", pak_builder()
                                .add("Dir/A.txt", "UPPER")
                                .add("Dir/a.txt", "lower")
                                .add("b.txt", "plain")
                                .add("b.txt.", "dot")
                                .add("b.txt ", "blank")
                                .add("nul.txt", "a device's name")
                                .add("mine.txt", "new mine")
                                .build());
  // On Windows b.txt., "b.txt " and nul.txt are refused, Dir/A.txt and Dir/a.txt are one file, and
  // MINE.TXT is mine.txt. With no, A.txt and b.txt are written, mine.txt kept, and a.txt gets its
  // own line for hitting a file an earlier entry wrote. With yes, a.txt overwrites A.txt, so both
  // read "lower", and mine.txt makes 4. On Linux all seven are separate: no writes 6 and keeps
  // mine.txt; yes writes 7.
  const struct {
    std::string options, input;
    std::string a_upper, a_lower;  // contents afterwards (on Windows one file)
    std::string out, err_start;
  } cases[] = {
#ifdef _WIN32
      {"--overwrite no", "", "UPPER", "UPPER",
       summary(2, 1, 3) + "1 entry left alone: an earlier entry wrote the same file.\n", ""},
      {"--overwrite yes", "", "lower", "lower", summary(4, 0, 3), ""},
      {"--overwrite ask", "n\n", "UPPER", "UPPER",
       summary(2, 1, 3) + "1 entry left alone: an earlier entry wrote the same file.\n",
       "At least one of the files"},
#else
      {"--overwrite no", "", "UPPER", "lower", summary(6, 1, 0), ""},
      {"--overwrite yes", "", "UPPER", "lower", summary(7, 0, 0), ""},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    std::filesystem::remove_all(dir / "out");
    std::filesystem::create_directories(dir / "out");
    write_file(dir / "out/MINE.TXT", std::string("the user's"));  // on Windows the file of mine.txt
    write_file(dir / "out/mine.txt", std::string("the user's"));
    const auto result = run_cli("extract c.pak -C out " + c.options, dir, c.input);
    EXPECT_EQ(result.out, c.out) << result.err;
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start) << result.err;
    EXPECT_EQ(text_of(dir / "out/Dir/A.txt"), c.a_upper);
    EXPECT_EQ(text_of(dir / "out/Dir/a.txt"), c.a_lower);
    // b.txt keeps "plain" in every case: its dotted and blank-ended neighbours are other files on
    // Linux and refused on Windows.
    EXPECT_EQ(text_of(dir / "out/b.txt"), "plain");
#ifdef _WIN32
    // The three refused names follow one another on stderr in archive order.
    EXPECT_NE(result.err.find("b.txt.\nstowix-cli: b.txt \nstowix-cli: nul.txt"), std::string::npos) << "refused as unsafe names: " << result.err;
#endif
  }
}
