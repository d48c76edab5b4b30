// Every file operation that a save or an extraction reaches, failing in turn:
// the n-th read, write, copy, rename, link, sync or directory creation, as an
// error and (for transfers) as a short transfer. Whatever fails, the archive's
// name holds a whole archive, no temporary file stays behind, an existing
// target is either untouched or wholly replaced, and the user is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "commands/load_archive.h"
#include "commands/extraction_commands.h"
#include "commands/mark_entry.h"
#include "commands/save_paths.h"
#include "commands/save_changes.h"
#include "platform/fatal.h"
#include "platform/fresh_file.h"
#include "platform/platform_error.h"
#include "support/fake_seams.h"
#include "support/faulty_files.h"
#include "support/file_tree.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

// One fault to inject: the kind of call to fail, whether it fails as an error or as a short
// transfer, and a name that, together with the ordinal, labels each run in the trace.
struct injected {
  call_kind kind;
  failure how;
  const char* name;
};

// Each row is tried at every ordinal from 1 up to the number of calls of that kind a clean run
// made. Read, write and copy_range appear twice, once as an error and once as a short transfer.
const injected faults[] = {
    {call_kind::open_read, failure::error, "open for reading"},
    {call_kind::create_new, failure::error, "create"},
    {call_kind::read, failure::error, "read error"},
    {call_kind::read, failure::short_transfer, "short read"},
    {call_kind::write, failure::error, "write error"},
    {call_kind::write, failure::short_transfer, "short write"},
    {call_kind::copy_range, failure::error, "copy error"},
    {call_kind::copy_range, failure::short_transfer, "short copy"},
    {call_kind::seek, failure::error, "seek"},
    {call_kind::sync, failure::error, "fsync"},
    {call_kind::sync_directory, failure::error, "directory fsync"},
    {call_kind::rename, failure::error, "rename"},
    {call_kind::link, failure::error, "link"},
    {call_kind::create_directories, failure::error, "directory creation"},
};

// The texts a fatal end may carry. A run counts as having told the user only when its fatal text
// equals one of these exactly.
const std::vector<std::string> fatal_messages = {"Error reading the file", "Error writing the file",
                                                 "Memory allocation error, quitting.",
                                                 "Error creating output directories."};

// The match must be exact, so an empty string, which is what a run that never ended fatally
// leaves, gives false.
bool is_fatal_message(const std::string& text) {
  return std::find(fatal_messages.begin(), fatal_messages.end(), text) != fatal_messages.end();
}

// An archive big enough for several copy pieces, with two entries to replace.
pak_builder sample_archive() {
  pak_builder pak;
  pak.add("data/big.bin", std::string(6'000'000, 'b'))
      .add("a.txt", "old a")
      .add("sub/dir/c.txt", "old c")
      .add("d.txt", std::string(300, 'd'));
  return pak;
}

// A field stays empty when nothing of its kind happened. messages and status are copied however
// the command ended.
struct outcome {
  std::string fatal;     // the fatal message, if the run ended so
  std::string thrown;    // a platform error, if one left the command
  std::vector<std::string> messages;
  std::string status;
};

// Only fatal_error and platform_error are caught. Any other exception leaves the test and fails
// it. The window's messages and status are read after a throw as well, so the checks see what the
// user was shown.
template <class Command>
outcome run_guarded(fake_desk& desk, Command command) {
  outcome result;
  try {
    command();
  } catch (const fatal_error& error) {
    result.fatal = error.what();
  } catch (const platform::platform_error& error) {
    result.thrown = error.what();
  }
  result.messages = desk.window.messages;
  result.status = desk.window.status();
  return result;
}

// One save of the sample archive with two marks, over the given files seam.
struct save_run {
  temp_dir dir;
  fake_desk desk;
  // dir is declared before archive, so it already exists when this path is built from it.
  std::string archive = dir / "x.pak";
  bytes old_archive = sample_archive().build();
  bytes new_archive;

  // Rows 1 and 3 are a.txt and d.txt. d.txt grows from 300 to 70,000 bytes. The expected archive
  // applies the same two replacements to a fresh builder.
  save_run() {
    write_file(archive, old_archive);
    // Keeping the game directory inside the temporary directory puts the backups under
    // dir/game/packs, where leftovers() and the backup check both reach them.
    desk.state.game_directory = dir.path() + "/game/";
    EXPECT_TRUE(commands::load_archive(desk.state, archive, desk.seams()));
    commands::mark_entry(desk.state, desk.seams(), 1, write_file(dir / "new_a", std::string("brand new a")));
    commands::mark_entry(desk.state, desk.seams(), 3, write_file(dir / "new_d", std::string(70'000, 'N')));
    pak_builder expected = sample_archive();
    expected.entries[1].data = {'b', 'r', 'a', 'n', 'd', ' ', 'n', 'e', 'w', ' ', 'a'};
    expected.entries[3].data.assign(70'000, 'N');
    // The replaced entries carry these opaque bytes and the archive gets a trailer, so new_archive
    // can be compared byte for byte with what a save writes.
    for (const std::size_t k : {1, 3}) expected.entries[k].opaque = {0, 0, 0, 0, 1};
    expected.trailer = true;
    new_archive = expected.build();
  }

  outcome save(platform::files& fs) {
    // Queues an ok answer so that the window's question during the save is answered without a
    // user.
    desk.window.answers.push_back(platform::answer::ok);
    return run_guarded(desk, [&] { commands::save_changes(desk.state, {fs, desk.list, desk.window}); });
  }
};

// An extraction of every entry into a chosen directory where a.txt exists.
struct extraction_run {
  temp_dir dir;
  fake_desk desk;
  std::string out = dir / "out";

  extraction_run() {
    write_file(dir / "x.pak", sample_archive().build());
    EXPECT_TRUE(commands::load_archive(desk.state, dir / "x.pak", desk.seams()));
    std::filesystem::create_directories(out);
    write_file(out + "/a.txt", std::string("the user's own a"));
  }

  outcome extract(platform::files& fs) {
    // The chosen directory and a yes answer are queued. The clean run's check that a.txt becomes
    // "old a" shows that yes lets the existing file be replaced.
    desk.window.directories.push_back(out);
    desk.window.answers.push_back(platform::answer::yes);
    return run_guarded(desk, [&] { commands::all_to_specified(desk.state, {fs, desk.list, desk.window}); });
  }
};

// Matches by substring anywhere in the relative path, so temporaries such as "x.pak.Stowix" are
// caught at any depth. "packs/Stowix Backups" holds "/Stowix" and not ".Stowix", so backups are
// not counted.
std::vector<std::string> leftovers(const std::string& root) {
  std::vector<std::string> found;
  for (const auto& item : tree_of(root))
    if (item.find(".Stowix") != std::string::npos || item.find(".part") != std::string::npos) found.push_back(item);
  return found;
}

}  // namespace

TEST(fault_injection, save_keeps_a_whole_archive_whatever_fails) {
  // With no fault set, this object only records calls. The clean run through it gives the number
  // of calls of each kind that the loops below fail in turn.
  faulty_files counting;
  {
    save_run clean;
    // The clean save must succeed, or the counts would describe a failing path instead of the one
    // the faults should interrupt.
    ASSERT_NE(clean.save(counting).status.find("  successfully altered."), std::string::npos);
  }
  int runs = 0;
  for (const auto& fault : faults) {
    // When the clean run never made a call of this kind, its count is 0 and the kind gets no runs.
    for (int n = 1; n <= counting.count(fault.kind); ++n) {
      SCOPED_TRACE(std::string(fault.name) + " #" + std::to_string(n));
      save_run run;
      faulty_files fs;
      fs.fail_at(fault.kind, n, fault.how);
      // Turns a fatal end into a fatal_error exception, so run_guarded catches it and the loop
      // goes on to the next fault.
      throwing_fatal_end fatal;
      const outcome result = run.save(fs);
      ++runs;

      const bytes now = read_file(run.archive);
      const bool is_old = now == run.old_archive;
      const bool is_new = now == run.new_archive;
      // The archive's name holds exactly the old bytes or exactly the new ones, never a mix.
      EXPECT_TRUE(is_old || is_new);
      EXPECT_TRUE(leftovers(run.dir.path()).empty()) << leftovers(run.dir.path()).front();
      const std::string backups = run.dir / "game/packs/Stowix Backups";
      if (std::filesystem::exists(backups)) {
        // Any backup that exists must be a whole copy of the old archive.
        for (const auto& item : tree_of(backups)) EXPECT_EQ(read_file(backups + "/" + item), run.old_archive) << item;
      }

      const bool success = result.status.find("successfully altered.") != std::string::npos;
      // The user counts as told by any of these: a success status, a known fatal text, a platform
      // error leaving the command, or a message.
      EXPECT_TRUE(success || is_fatal_message(result.fatal) || !result.thrown.empty() || !result.messages.empty());
      if (success) {
        EXPECT_TRUE(is_new);
      }
      if (is_old) {
        // When the archive is unchanged and the run did not end fatally, row 1 must still be
        // marked so that the save can be tried again.
        EXPECT_TRUE(run.desk.state.cat.is_marked(1) || !result.fatal.empty()) << "the marks are kept";
      }
    }
  }
  // A floor on the number of runs, so that counts which came out too low cannot make the loops
  // pass vacuously.
  EXPECT_GT(runs, 20);
}

TEST(fault_injection, save_syncs_the_new_file_before_the_backup_and_the_name_after) {
  save_run run;
  faulty_files fs;
  ASSERT_TRUE(run.save(fs).messages.empty());
  const auto& calls = fs.calls();
  // Returns the index of the first call of that kind at or after from, or calls.size() when there
  // is none, which is what the ASSERT_LT checks rely on.
  const auto first = [&](call_kind kind, std::ptrdiff_t from = 0) {
    return std::find_if(calls.begin() + from, calls.end(), [&](const auto& c) { return c.kind == kind; }) -
           calls.begin();
  };
  // Returns -1 when no call of that kind comes before limit.
  const auto last_before = [&](call_kind kind, std::ptrdiff_t limit) {
    std::ptrdiff_t found = -1;
    for (std::ptrdiff_t i = 0; i < limit; ++i)
      if (calls[static_cast<std::size_t>(i)].kind == kind) found = i;
    return found;
  };
  const auto link = first(call_kind::link);
  const auto rename = first(call_kind::rename);
  // The search starts at the rename, so a directory sync made before it does not count.
  const auto directory_sync = first(call_kind::sync_directory, rename);
  ASSERT_LT(link, static_cast<std::ptrdiff_t>(calls.size()));
  EXPECT_GE(last_before(call_kind::sync, link), 0) << "the new archive is synced before the backup is made";
  EXPECT_LT(link, rename) << "the backup exists before the archive's name changes hands";
  ASSERT_LT(directory_sync, static_cast<std::ptrdiff_t>(calls.size())) << "the directory is synced after";
  EXPECT_EQ(calls[static_cast<std::size_t>(directory_sync)].subject, run.dir.path() + "/");
  // The subject is written as "from > to": the temporary file is the archive's name plus
  // ".Stowix", renamed over the archive.
  EXPECT_EQ(calls[static_cast<std::size_t>(rename)].subject, run.archive + ".Stowix > " + run.archive);
}

TEST(fault_injection, extraction_never_leaves_partial_files_or_harms_existing_ones) {
  faulty_files counting;
  {
    extraction_run clean;
    clean.extract(counting);
    // The clean extraction replaces the user's a.txt with the archive's, given the yes answer.
    ASSERT_EQ(text_of(clean.out + "/a.txt"), "old a");
  }
  // The keys are bare names. Each file tree_of finds in out must match one of them and hold its
  // whole content.
  const std::map<std::string, std::string> whole = {
      {"big.bin", std::string(6'000'000, 'b')}, {"a.txt", "old a"}, {"c.txt", "old c"}, {"d.txt", std::string(300, 'd')}};
  int runs = 0;
  for (const auto& fault : faults) {
    for (int n = 1; n <= counting.count(fault.kind); ++n) {
      SCOPED_TRACE(std::string(fault.name) + " #" + std::to_string(n));
      extraction_run run;
      faulty_files fs;
      fs.fail_at(fault.kind, n, fault.how);
      throwing_fatal_end fatal;
      const outcome result = run.extract(fs);
      ++runs;

      EXPECT_TRUE(leftovers(run.dir.path()).empty()) << leftovers(run.dir.path()).front();
      const std::string a = text_of(run.out + "/a.txt");
      // a.txt is either the user's text untouched or the archive's text in full, never partly
      // written.
      EXPECT_TRUE(a == "the user's own a" || a == "old a") << a.substr(0, 40);
      for (const auto& item : tree_of(run.out)) {
        const auto expected = whole.find(item);
        ASSERT_NE(expected, whole.end()) << item;
        // a.txt is skipped here because it may rightly hold either text.
        if (item != "a.txt") {
          EXPECT_EQ(text_of(run.out + "/" + item), expected->second) << item;
        }
      }
      const bool complete = tree_of(run.out).size() == whole.size() && a == "old a";
      // An extraction that did not finish must have ended fatally with a known text. A message or
      // a thrown error alone is not enough here.
      EXPECT_TRUE(complete || is_fatal_message(result.fatal)) << result.fatal;
    }
  }
  EXPECT_GT(runs, 10);
}

// A fatal end runs no destructor, so the guards of half-written files
// (standard input's copy, the save's temporary file, a partial extraction)
// cannot remove them on the way out: the fatal end removes them itself,
// before its message waits for the user. Files no guard holds stay.
TEST(fault_injection, fatal_end_removes_every_guarded_file_first) {
  temp_dir dir;
  platform::native_files files;
  // The prefixes and suffixes give the names of a standard-input copy and a partial extraction,
  // both held by their guards.
  platform::fresh_file input = platform::create_fresh_file(files, dir.path() + "/", ".stowix-stdin-", ".tmp");
  platform::fresh_file part = platform::create_fresh_file(files, dir.path() + "/", ".stowix-", ".part");
  ASSERT_NE(input.handle, platform::no_file);
  ASSERT_NE(part.handle, platform::no_file);
  // Only the handles are closed. The files stay on disk and are still held by their guards.
  files.close(input.handle);
  files.close(part.handle);
  const std::string kept = write_file(dir / "kept", std::string("kept"));
  // Held open for reading, as a replacement being copied is (which Windows
  // opens unshared): it must go all the same, once the handle is let go.
  const platform::file_handle reading = files.open_read(part.path);
  ASSERT_NE(reading, platform::no_file);

  std::vector<std::string> left_at_the_message;
  // The handler takes a snapshot of the directory at the moment the message would wait, then
  // throws so that the test continues.
  platform::set_fatal_handler([&](std::string_view message) {
    left_at_the_message = tree_of(dir.path());
    throw fatal_error(std::string(message));
  });
  EXPECT_THROW(platform::fatal_end(platform::msg_error_writing), fatal_error);
  // Clears the handler so that later tests get the default fatal end.
  platform::set_fatal_handler(nullptr);
  // At the message, the input copy is gone and kept is still there. part is checked only after its
  // reading handle is closed.
  EXPECT_EQ(std::count(left_at_the_message.begin(), left_at_the_message.end(), commands::file_name_of(input.path)), 0);
  EXPECT_EQ(std::count(left_at_the_message.begin(), left_at_the_message.end(), "kept"), 1);
  files.close(reading);
  EXPECT_EQ(tree_of(dir.path()), std::vector<std::string>{"kept"});
}
