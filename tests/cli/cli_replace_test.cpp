// stowix-cli replace and check as a user calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>

#include "support/cli_runner.h"
#include "support/file_tree.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

// Each test gets a fresh directory holding x.pak with three entries (textures/wall.bmp of 8 bytes,
// sounds/wall.bmp of 10, readme of 4) and new.bmp of 9 bytes; pak keeps the builder, so tests can
// rebuild the untouched archive and derive the saved one from it.
struct replace_fixture : ::testing::Test {
  temp_dir dir;
  // Declared after dir, so dir already exists when this and backups are initialised from it.
  std::string archive = dir / "x.pak";
  // On Windows, run passes dir/prefix/drive_c/temp as the game directory, so this backup path is
  // the same on every platform.
  std::string backups = dir / "prefix/drive_c/temp/packs/Stowix Backups";
  pak_builder pak;

  replace_fixture() {
    pak.add("textures/wall.bmp", "old wall").add("sounds/wall.bmp", "other wall").add("readme", "text");
    write_file(archive, pak.build());
    write_file(dir / "new.bmp", std::string("new wall!"));
  }
  cli_result run(std::vector<std::string> arguments, const std::string& input = {}) {
    cli_call call;
    call.arguments = std::move(arguments);
    call.working_directory = dir.path();
    // Points WINEPREFIX into the test's own directory, so the program looks for its prefix there.
    call.environment.push_back("WINEPREFIX=" + (dir / "prefix"));
#ifdef _WIN32
    // Windows has no Wine prefix: the game directory that it would give is named.
    if (call.arguments[0] == "replace")
      call.arguments.insert(call.arguments.begin() + 1, {"--game-dir", dir / "prefix/drive_c/temp"});
#endif
    // Becomes the program's standard input; it is empty by default.
    call.input = input;
    return run_program(STOWIX_CLI, call);
  }
  // Builds the archive as a save should leave it. Each listed row (0-based, in catalogue order)
  // gets data as its contents and the opaque bytes {0,0,0,0,1}, and the trailer flag is set;
  // unlisted rows keep the fixture's bytes. Only a copy is changed, so pak still builds the
  // original.
  bytes expected(const std::vector<std::size_t>& rows, const std::string& data) const {
    pak_builder after = pak;
    for (const auto k : rows) {
      after.entries[k].data.assign(data.begin(), data.end());
      after.entries[k].opaque = {0, 0, 0, 0, 1};
    }
    after.trailer = true;
    return after.build();
  }
};

}  // namespace

TEST_F(replace_fixture, replaces_saves_with_a_backup_and_prints_the_status) {
  const auto result = run({"replace", "x.pak", "textures/wall.bmp=new.bmp"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, " x.pak  successfully altered.  1 entry was replaced.\nBackup: " + as_printed(backups + "/x.pak.1") + "\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read_file(archive), expected({0}, "new wall!"));
  // Backup 1 holds the archive exactly as it was before the save.
  EXPECT_EQ(read_file(backups + "/x.pak.1"), pak.build());

  // A pattern that names two entries marks both; the next backup takes number 2.
  const bytes before = read_file(archive);
  // The message switches to the plural for two entries, rows 0 and 1.
  const auto again = run({"replace", "x.pak", "*wall.bmp=new.bmp"});
  EXPECT_EQ(again.out, " x.pak  successfully altered.  2 entries were replaced.\nBackup: " + as_printed(backups + "/x.pak.2") + "\n");
  EXPECT_EQ(read_file(archive), expected({0, 1}, "new wall!"));
  EXPECT_EQ(read_file(backups + "/x.pak.2"), before);
}

// "\u0141.txt" once read as "A.txt": both were replaced.
TEST_F(replace_fixture, names_beyond_ascii_are_their_own) {
  // The name is set unit by unit, with 0x0141 as a single unit.
  pak_entry other = entry("", "plain L");
  other.name_units = {0x0141, '.', 't', 'x', 't'};
  // pak is replaced, so expected() and the listing below work on this two-entry archive, where row
  // 0 is A.txt.
  pak = pak_builder{};
  pak.add("A.txt", "plain A").add(other);
  write_file(archive, pak.build());
  const auto result = run({"replace", "x.pak", "A.txt=new.bmp"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find(" 1 entry was replaced."), std::string::npos) << result.out;
  EXPECT_EQ(read_file(archive), expected({0}, "new wall!"));
  // Row 1 keeps its 7 bytes and its letter, printed as UTF-8, which shows the replace left it
  // alone.
  EXPECT_EQ(run({"list", "x.pak"}).out, "||A.txt|9 Bytes|ASCII\n||\xc5\x81.txt|7 Bytes|ASCII\n");
}

TEST_F(replace_fixture, standard_input_as_replacement_leaves_no_file_behind) {
  // Both entries take "-": standard input is read once, and its nine bytes go into rows 0 and 2.
  const auto result = run({"replace", "x.pak", "textures/wall.bmp=-", "readme=-"}, "new wall!");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read_file(archive), expected({0, 2}, "new wall!"));

  std::vector<std::string> left;
  // Only the three names that existed before remain, so any copy of standard input made for the
  // save is gone again.
  for (const auto& file : std::filesystem::directory_iterator(dir.path())) left.push_back(file.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"new.bmp", "prefix", "x.pak"}));
}

TEST_F(replace_fixture, paths_are_used_as_typed) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows a drive is a drive and a backslash a separator";
#endif
  // A path that begins like a drive names a file here, not one in the Wine prefix.
  std::filesystem::create_directories(dir / "c:mods");
  // On a POSIX system "c:mods" is an ordinary directory name relative to the working directory.
  write_file(dir / "c:mods/new.bmp", std::string("new wall!"));
  const auto result = run({"replace", "x.pak", "readme=c:mods/new.bmp"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read_file(archive), expected({2}, "new wall!"));

  // A backslash is part of a name here: "mods\x.pak" is no file in "mods".
  std::filesystem::create_directories(dir / "mods");
  std::filesystem::copy_file(archive, dir / "mods/x.pak");
  const auto missing = run({"replace", "mods\\x.pak", "readme=new.bmp"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "stowix-cli: mods\\x.pak: " + missing_file_reason() + "\n");
  // The copy in mods is still byte-equal to x.pak, so nothing was written to it.
  EXPECT_EQ(read_file(dir / "mods/x.pak"), read_file(archive));
}

TEST_F(replace_fixture, dry_run_lists_and_writes_nothing) {
  // #3 names the third entry, readme. The output follows catalogue order, not argument order:
  // textures/wall.bmp (8 -> 9 bytes) comes before readme (4 -> 9).
  const auto result = run({"replace", "--dry-run", "x.pak", "#3=new.bmp", "textures/wall.bmp=new.bmp"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "textures/wall.bmp: 8 bytes -> 9 bytes from new.bmp\nreadme: 4 bytes -> 9 bytes from new.bmp\n");
  EXPECT_EQ(read_file(archive), pak.build());
  // No prefix directory means no backup folder was created.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefix"));
}

TEST_F(replace_fixture, wrong_calls_write_nothing) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err_start;
  } cases[] = {
      {{"replace", "x.pak", "nothing/here=new.bmp"}, 2, "stowix-cli: No entry matches nothing/here\n"},
      {{"replace", "x.pak", "readme=missing.bmp"}, 1, "stowix-cli: missing.bmp: " + missing_file_reason() + "\n"},
      {{"replace", "x.pak", "readme=new.bmp", "#9=new.bmp"}, 2, "stowix-cli: No entry matches #9\n"},
      {{"replace", "x.pak"}, 2, "stowix-cli: "},
      {{"replace", "x.pak", "readme"}, 2, "stowix-cli: "},
      {{"replace", "x.pak", "=new.bmp"}, 2, "stowix-cli: "},
      {{"replace", "--bogus", "x.pak", "readme=new.bmp"}, 2, "stowix-cli: "},
      {{"replace", "missing.pak", "readme=new.bmp"}, 1, "stowix-cli: missing.pak: " + missing_file_reason() + "\n"},
  };
  // A malformed call or one that matches no entry exits 2, and a file that cannot be opened exits
  // 1. #9 fails even though readme=new.bmp before it is valid, so one bad mapping stops the whole
  // call.
  for (const auto& c : cases) {
    const auto result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments.back();
    EXPECT_EQ(result.err.substr(0, c.err_start.size()), c.err_start) << c.arguments.back();
    EXPECT_EQ(result.out, "") << c.arguments.back();
  }
  // Checked once after all cases: none of them wrote the archive or created the backup folder.
  EXPECT_EQ(read_file(archive), pak.build());
  EXPECT_FALSE(std::filesystem::exists(dir / "prefix"));
}

TEST_F(replace_fixture, check_names_the_first_problem) {
  const auto fine = run({"check", "x.pak"});
  EXPECT_EQ(fine.status, 0);
  EXPECT_EQ(fine.out, "The archive has the layout that saving needs.\n");

  bytes gap = pak.build();
  // The last 118 bytes of the file, the three subtracted sums, are taken as the directory, so
  // directory_at is where it starts and where the data records end.
  const std::size_t directory_at = gap.size() - (14 + 34) - (14 + 30) - (14 + 12);
  // Four zero bytes go in just before the directory, leaving a gap after the last data record.
  gap.insert(gap.begin() + static_cast<std::ptrdiff_t>(directory_at), 4, 0);
  // Raising the header byte at index 4 by four makes the directory be found at its shifted place,
  // so the check reports directory_at + 4 against directory_at.
  gap[4] = static_cast<unsigned char>(gap[4] + 4);
  write_file(dir / "gap.pak", gap);
  const auto broken = run({"check", "gap.pak"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.out, "The directory does not begin directly after the last data record: it is at offset " +
                            std::to_string(directory_at + 4) + ", the data records end at " +
                            std::to_string(directory_at) + ".\n");

  // The save refuses it the same way and changes nothing.
  const auto refused = run({"replace", "gap.pak", "readme=new.bmp"});
  EXPECT_EQ(refused.status, 1);
  // rfind from position 0 only tests that err starts with this text.
  EXPECT_EQ(refused.err.rfind("stowix-cli: The archive cannot be saved: The directory does not begin", 0), 0u) << refused.err;
  EXPECT_EQ(read_file(dir / "gap.pak"), gap);

  // check without an archive is a usage error, exit 2.
  EXPECT_EQ(run({"check"}).status, 2);
}

// A set made by one save makes the same archive again from the backup, and
// refuses to patch data the game has changed since, unless told to.
TEST_F(replace_fixture, mod_sets_record_and_apply_the_same_save) {
  std::filesystem::create_directories(dir / "sets");
  // An existing file at the record path is overwritten, not appended to.
  write_file(dir / "sets/my.set", std::string("an older set, replaced whole"));
  const auto recorded = run({"replace", "x.pak", "textures/wall.bmp=new.bmp", "--record", "sets/my.set"});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_NE(recorded.out.find("\nMod set: " + as_printed("sets/my.set") + "\n"), std::string::npos) << recorded.out;
  const bytes patched = read_file(archive);
  const bytes set_bytes = read_file(dir / "sets/my.set");
  const std::string set(set_bytes.begin(), set_bytes.end());
  // The line carries the entry, the replacement's path relative to the set's own directory (hence
  // ../new.bmp), and the entry's length before the save, 8, followed by further fields.
  EXPECT_NE(set.find("\ntextures/wall.bmp\t../new.bmp\t8\t"), std::string::npos) << set;

  // The game puts its own archive back: the set makes the patched one again.
  write_file(archive, pak.build());
  // Applied to the original archive, the set reproduces the patched archive byte for byte.
  const auto applied = run({"replace", "x.pak", "--from", "sets/my.set"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  EXPECT_EQ(read_file(archive), patched);

  // An update changed the entry: named, nothing saved; --force applies it.
  pak_builder updated = pak;
  // Nine bytes instead of the recorded 8, so applying the set reports a change of length and saves
  // nothing.
  updated.entries[0].data.assign({'u', 'p', 'd', 'a', 't', 'e', 'd', '!', '!'});
  write_file(archive, updated.build());
  const auto drifted = run({"replace", "x.pak", "--from", "sets/my.set"});
  EXPECT_EQ(drifted.status, 1);
  EXPECT_NE(drifted.err.find("stowix-cli: textures/wall.bmp: changed in the archive since the set was made (8 bytes then, 9 now)\n"),
            std::string::npos)
      << drifted.err;
  EXPECT_EQ(read_file(archive), updated.build());
  // Dropping the last '!' gives "updated!", 8 bytes like "old wall", so only a comparison of
  // contents can see the change.
  updated.entries[0].data.pop_back();  // same length, other bytes
  write_file(archive, updated.build());
  EXPECT_NE(run({"replace", "x.pak", "--from", "sets/my.set"}).err.find("(8 bytes then and now, other contents)"),
            std::string::npos);
  const auto forced = run({"replace", "x.pak", "--from", "sets/my.set", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  // --force replaces row 0 regardless. Row 0 was the only changed entry, so the result equals the
  // original archive saved with new.bmp.
  EXPECT_EQ(read_file(archive), expected({0}, "new wall!"));
}

TEST_F(replace_fixture, mod_sets_that_cannot_be_used_change_nothing) {
  const std::string hash(32, '0');
  // A directory with a set's name is reported the same way as an absent set.
  std::filesystem::create_directories(dir / "a directory.set");
  write_file(dir / "bad.set", "# ok\nreadme\tnew.bmp\t4\t" + hash + "\nreadme new.bmp 4 " + hash + "\n");
  write_file(dir / "absent.set", "nothing/here.txt\tnew.bmp\t4\t" + hash + "\n");
  write_file(dir / "no-file.set", "readme\tmissing.bmp\t4\t" + hash + "\n");
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* says;
  } cases[] = {
      {{"--from", "bad.set"}, 2, "bad.set:3: 4 fields"},
      {{"--from", "absent.set"}, 2, "nothing/here.txt: not in the archive"},
      {{"--from", "missing.set"}, 1, "missing.set: no such mod set"},
      {{"--from", "a directory.set"}, 1, "a directory.set: no such mod set"},
      {{"--from", "no-file.set"}, 1, "missing.bmp"},
      {{"readme=-", "--record", "x.set"}, 2, "standard input"},
      {{}, 2, "ENTRY=FILE or --from SET is required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> arguments = {"replace", "x.pak"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // Every case gets "data" on standard input, so readme=- could be read; it is recording a set
    // from standard input that is refused. The archive stays as built in every case.
    const auto result = run(arguments, "data");
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(read_file(archive), pak.build());
  }
  // The refused --record left no set file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.set"));
}

TEST_F(replace_fixture, backups_are_listed_oldest_first) {
  ASSERT_EQ(run({"replace", "x.pak", "readme=new.bmp"}).status, 0);
  ASSERT_EQ(run({"replace", "x.pak", "textures/wall.bmp=new.bmp"}).status, 0);
  // Names that are no backup of x.pak.
  for (const char* other : {"x.pak.01", "x.pak.", "x.pak.2b", "y.pak.4", "x.pak"}) write_file(backups + "/" + other, std::string("o"));
  // A directory with a backup's name is not listed either.
  std::filesystem::create_directories(backups + "/x.pak.3");
  // Backup 1 was made last: a number freed by a removal is taken again.
  std::filesystem::last_write_time(backups + "/x.pak.1", std::filesystem::last_write_time(backups + "/x.pak.2") +
                                                             std::chrono::hours(1));
  // Built directly rather than through run, because run adds --game-dir on Windows only for
  // replace.
  cli_call call{{"backups", "x.pak"}, dir.path(), {}};
  call.environment.push_back("WINEPREFIX=" + (dir / "prefix"));
#ifdef _WIN32
  call.arguments.insert(call.arguments.begin() + 1, {"--game-dir", dir / "prefix/drive_c/temp"});
#endif
  const auto listed = run_program(STOWIX_CLI, call);
  EXPECT_EQ(listed.status, 0) << listed.err;
  const std::string lengths[] = {std::to_string(read_file(backups + "/x.pak.2").size()),
                                 std::to_string(read_file(backups + "/x.pak.1").size())};
  // Each line holds the number, a date and time, the size in bytes, then the printed path; the
  // time's value is not compared.
  const std::regex line("(\\d+)  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  (\\d+)  (.*)");
  std::vector<std::string> seen;
  std::istringstream lines(listed.out);
  for (std::string text; std::getline(lines, text);) {
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(text, parts, line)) << text;
    seen.push_back(parts[1].str() + " " + parts[2].str() + " " + parts[3].str());
  }
  // Backup 2 comes first although its number is higher, because its modification time is an hour
  // earlier. None of the other names appears.
  EXPECT_EQ(seen, (std::vector<std::string>{"2 " + lengths[0] + " " + as_printed(backups + "/x.pak.2"),
                                             "1 " + lengths[1] + " " + as_printed(backups + "/x.pak.1")}));
}

// A restore loses no version: the archive as it was becomes the next backup.
TEST_F(replace_fixture, a_backup_is_restored_and_the_archive_kept) {
  ASSERT_EQ(run({"replace", "x.pak", "readme=new.bmp"}).status, 0);
  const bytes saved = read_file(archive);
  // Like run, but for restore, which run does not give --game-dir on Windows.
  const auto restore = [&](const std::string& number) {
    cli_call call{{"restore", "x.pak", number}, dir.path(), {}};
    call.environment.push_back("WINEPREFIX=" + (dir / "prefix"));
#ifdef _WIN32
    call.arguments.insert(call.arguments.begin() + 1, {"--game-dir", dir / "prefix/drive_c/temp"});
#endif
    return run_program(STOWIX_CLI, call);
  };
  const auto restored = restore("1");
  EXPECT_EQ(restored.status, 0) << restored.err;
  // Restoring backup 1 first keeps the current archive as backup 2 and prints that path; backup 1
  // itself stays.
  EXPECT_EQ(restored.out, "Backup: " + as_printed(backups + "/x.pak.2") + "\n");
  EXPECT_EQ(read_file(archive), pak.build());
  EXPECT_EQ(read_file(backups + "/x.pak.1"), pak.build());
  EXPECT_EQ(read_file(backups + "/x.pak.2"), saved);

  write_file(backups + "/x.pak.3", std::string("not an archive"));
  const struct {
    const char* number;
    int status;
    const char* says;
  } refused[] = {{"9", 2, "There is no backup"}, {"3", 1, "is not a PAK archive"}, {"0", 2, "no backup's number"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.number);
    const auto result = restore(c.number);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_file(archive), pak.build());
  }
  // No refused restore kept the archive as backup 4.
  EXPECT_FALSE(std::filesystem::exists(backups + "/x.pak.4"));
}

// The file that the save writes into, named as a replacement: it is the
// user's, so it is refused by name before anything is written, and kept.
TEST_F(replace_fixture, the_temporary_file_as_a_replacement_is_refused_and_kept) {
  write_file(dir / "x.pak.Stowix", std::string("the user's own"));
  const auto result = run({"replace", "x.pak", "readme=x.pak.Stowix"});
  EXPECT_EQ(result.status, 1);
  // Two lines: the reason, then the statement that nothing was changed.
  EXPECT_EQ(result.err, "stowix-cli: The archive cannot be saved: the replacement of readme, x.pak.Stowix, is "
                        "x.pak.Stowix, the file that the save writes the new archive into.\nstowix-cli: Nothing was changed.\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(text_of(dir / "x.pak.Stowix"), "the user's own");
  EXPECT_EQ(read_file(archive), pak.build());
}

#ifndef _WIN32
// A write that the disk refuses (here a file size limit, which refuses as a
// full disk would) ends the program, during the save with "Error writing the
// file" or, where the limit's signal is not ignored, by that signal. Either
// way standard input's copy and the half-written archive go with it, and
// the archive stays as it was.
TEST_F(replace_fixture, no_temporary_file_outlives_a_refused_write) {
  pak_builder big;
  big.add("big.bin", std::string(1 << 20, 'b')).add("small", "s");
  write_file(dir / "big.pak", big.build());
  // Names present before any run. prefix does not exist yet, and it is left out of the comparison
  // below.
  const std::vector<std::string> before = [&] {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) names.push_back(file.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }();
  // Blocks of 512 bytes: room for standard input's copy, not for the new archive.
  const std::string limit = "ulimit -c 0; ulimit -f " + std::to_string(((1 << 20) + (128 << 10)) / 512) + "; ";
  const struct {
    const char* why;
    std::string shell;
    std::size_t input;
    int status;
    int signal;
    std::string err;
  } cases[] = {
      {"the save's write refused", limit + "trap '' XFSZ; ", 256 << 10, 1, 0, "stowix-cli: Error writing the file\n"},
      {"the save ended by the limit's signal", limit, 256 << 10, -1, SIGXFSZ, ""},
      {"standard input's copy refused", limit + "trap '' XFSZ; ", 2 << 20, 1, 0, "stowix-cli: "},
      {"standard input's copy ended by the signal", limit, 2 << 20, -1, SIGXFSZ, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    cli_call call;
    // After the -c script, the next argument becomes $0, so the program's path reaches exec
    // without being quoted into the script.
    call.arguments = {"-c", c.shell + "exec \"$0\" replace big.pak small=-", STOWIX_CLI};
    call.working_directory = dir.path();
    call.environment.push_back("WINEPREFIX=" + (dir / "prefix"));
    call.input = std::string(c.input, 'n');
    const cli_result result = run_program("/bin/sh", call);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.signal, c.signal);
    // For the signal cases c.err is empty, so only the status and the signal are checked.
    EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
    EXPECT_EQ(read_file(dir / "big.pak"), big.build());
    std::vector<std::string> now;
    for (const auto& file : std::filesystem::directory_iterator(dir.path()))
      if (file.path().filename() != "prefix") now.push_back(file.path().filename());
    std::sort(now.begin(), now.end());
    // No file besides those from before survives, and the backup folder has no contents, so the
    // refused save left no backup.
    EXPECT_EQ(now, before);
    EXPECT_TRUE(tree_of(dir / "prefix/drive_c/temp/packs/Stowix Backups").empty());
  }
}
#endif
