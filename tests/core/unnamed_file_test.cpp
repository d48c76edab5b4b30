// Extraction writes a new target into a file without a name and names it
// when complete. The name must never replace anything, and a name taken
// between the look and the naming must still end as an overwrite would.
#include <gtest/gtest.h>

#ifndef _WIN32  // Windows makes no files without a name: extraction names a temporary file there

#include <algorithm>
#include <filesystem>

#include "commands/load_archive.h"
#include "commands/extraction_walk.h"
#include "support/fake_seams.h"
#include "support/file_tree.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(unnamed_file, is_invisible_until_named_and_never_replaces_a_name) {
  temp_dir dir;
  platform::posix_files files;
  write_file(dir / "taken", std::string("old"));
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  const auto held = files.hold_directory(dir.path() + "/", false);
  ASSERT_NE(held, nullptr);

  const platform::file_handle file = files.create_unnamed(*held);
  ASSERT_NE(file, platform::no_file);
  ASSERT_EQ(files.write(file, "data", 4), 4);
  EXPECT_EQ(tree_of(dir.path()), (std::vector<std::string>{"dangling", "taken"}));
  EXPECT_FALSE(files.name_unnamed(file, *held, "taken"));
  EXPECT_FALSE(files.name_unnamed(file, *held, "dangling"));  // nor is a link followed to make its target
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_FALSE(files.name_unnamed(file, *held, "../escape"));  // one name in the directory, nothing else
  EXPECT_TRUE(files.name_unnamed(file, *held, "new"));
  files.close(file);
  EXPECT_EQ(text_of(dir / "new"), "data");
  EXPECT_EQ(text_of(dir / "taken"), "old");
  EXPECT_FALSE(fs::exists(dir.path() + "/../escape"));
}

namespace {
// Someone creates the target just before the extraction names its file.
class racing_files : public platform::posix_files {
 public:
  bool name_unnamed(platform::file_handle file, platform::held_directory& directory,
                    const std::string& name) override {
    const platform::file_handle planted = create_new_in(directory, name);
    write(planted, "someone's", 9);
    close(planted);
    return platform::posix_files::name_unnamed(file, directory, name);
  }
};
}  // namespace

TEST(unnamed_file, a_name_taken_meanwhile_is_replaced_as_the_run_decided) {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;
  pak_builder pak;
  pak.add("p/a.txt", "new a").add("b.txt", std::string(300000, 'b'));  // from the piece read ahead, and alone
  ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
  racing_files racing;
  commands::extraction_options options;
  options.mode = commands::target_mode::chosen_tree;
  options.chosen_directory = dir / "out";
  options.overwrite = commands::overwrite_policy::no;
  const auto outcome = commands::extract_rows(desk.state, {racing, desk.list, desk.window}, {0, 1}, options);
  EXPECT_EQ(outcome.written, 2);
  EXPECT_EQ(text_of(dir / "out/p/a.txt"), "new a");
  EXPECT_EQ(text_of(dir / "out/b.txt"), std::string(300000, 'b'));
  EXPECT_EQ(tree_of(dir / "out"), (std::vector<std::string>{"b.txt", "p/", "p/a.txt"}));  // no temporary file left
}

// An archive that holds a name twice meets the overwrite rule at the second
// one, but the file it meets is the run's own: it is no existing file left
// alone. Whether the directory is new (every name in it is the run's) or was
// there (the run knows its files by identity), into a tree or flat.
TEST(unnamed_file, a_name_twice_meets_the_overwrite_rule_as_the_runs_own_file) {
  const struct {
    const char* what;
    commands::target_mode mode;
    bool directory_exists;
  } cases[] = {
      {"new directory", commands::target_mode::chosen_tree, false},
      {"existing directory", commands::target_mode::chosen_tree, true},
      {"flat", commands::target_mode::chosen_flat, true},
  };
  for (const auto& c : cases) {
    for (const auto policy : {commands::overwrite_policy::no, commands::overwrite_policy::yes}) {
      SCOPED_TRACE(c.what + std::string(policy == commands::overwrite_policy::yes ? ", yes" : ", no"));
      temp_dir dir;
      fake_desk desk;
      throwing_fatal_end fatal;
      pak_builder pak;
      pak.add("p/a.txt", "first").add("p/b.txt", "b").add("p/a.txt", "second").add("p/pre.txt", "new pre");
      ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
      const std::string place = c.mode == commands::target_mode::chosen_flat ? dir / "out" : dir / "out/p";
      if (c.directory_exists) {
        fs::create_directories(place);
        write_file(place + "/pre.txt", std::string("old pre"));
      }
      commands::extraction_options options;
      options.mode = c.mode;
      options.chosen_directory = dir / "out";
      options.overwrite = policy;
      const auto outcome = commands::extract_rows(desk.state, desk.seams(), {0, 1, 2, 3}, options);
      const bool replace = policy == commands::overwrite_policy::yes;
      EXPECT_EQ(outcome.written, replace ? 4 : (c.directory_exists ? 2 : 3));
      EXPECT_EQ(outcome.left_alone, !replace && c.directory_exists ? 1 : 0);
      EXPECT_EQ(outcome.kept_earlier, replace ? 0 : 1);
      EXPECT_EQ(text_of(place + "/a.txt"), replace ? "second" : "first");
    }
  }
}

namespace {
// Every entry of the archive into `out` as a tree, with writer threads.
commands::extraction_options into_tree(const std::string& out, commands::overwrite_policy policy, unsigned writers) {
  commands::extraction_options options;
  options.mode = commands::target_mode::chosen_tree;
  options.chosen_directory = out;
  options.overwrite = policy;
  options.writers = writers;
  return options;
}
std::vector<std::size_t> every_row(const archive::session& state) {
  std::vector<std::size_t> rows(state.cat.entries.size());
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = k;
  return rows;
}
}  // namespace

// Writer threads make new files beside the walk; whatever the archive holds
// (a name twice, a file where a later entry needs a directory, large
// entries, targets that exist), the run must end as it does on one thread.
TEST(unnamed_file, writer_threads_leave_what_one_thread_leaves) {
  pak_builder pak;
  for (int k = 0; k < 300; ++k) pak.add("d" + std::to_string(k % 7) + "/f" + std::to_string(k) + ".txt", "data " + std::to_string(k));
  pak.add("d1/f5.txt", "again").add("q", "a file").add("q/r.txt", "needs q as a directory");
  pak.add("big.bin", std::string(300000, 'b')).add("pre/old.txt", "new").add("d2/f2.txt", "last");
  for (const auto policy : {commands::overwrite_policy::no, commands::overwrite_policy::yes}) {
    SCOPED_TRACE(policy == commands::overwrite_policy::yes ? "overwrite" : "keep");
    std::vector<std::string> trees, failures;
    std::vector<std::int64_t> counts;
    for (const unsigned writers : {1u, 3u}) {
      temp_dir dir;
      fake_desk desk;
      throwing_fatal_end fatal;
      ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
      fs::create_directories(dir / "out/pre");
      write_file(dir / "out/pre/old.txt", std::string("old"));
      commands::extraction_options options = into_tree(dir / "out", policy, writers);
      std::vector<std::string> failed;
      options.on_failure = [&](const std::string& name, const archive::extraction_failure&) { failed.push_back(name); };
      const auto outcome = commands::extract_rows(desk.state, desk.seams(), every_row(desk.state), options);
      std::string tree;
      for (const auto& name : tree_of(dir / "out"))
        tree += name + (name.back() == '/' ? "" : "=" + text_of(dir / ("out/" + name))) + "\n";
      trees.push_back(tree);
      std::sort(failed.begin(), failed.end());
      failures.push_back(testing::PrintToString(failed));
      counts.insert(counts.end(), {outcome.written, outcome.left_alone, outcome.failed});
    }
    EXPECT_EQ(trees[0], trees[1]);
    EXPECT_EQ(failures[0], failures[1]);
    EXPECT_EQ(failures[0], testing::PrintToString(std::vector<std::string>{"q/r.txt"}));
    EXPECT_EQ(std::vector<std::int64_t>(counts.begin(), counts.begin() + 3),
              std::vector<std::int64_t>(counts.begin() + 3, counts.end()));
  }
}

namespace {
// Every file a worker makes finds its name taken when it names it.
class files_taken_under_workers : public platform::posix_files {
 public:
  std::unique_ptr<platform::files> for_another_thread() override { return std::make_unique<racing_files>(); }
};

// Every write of a worker fails as on a full disk.
class full_disk_files : public platform::posix_files {
 public:
  std::int64_t write(platform::file_handle, const void*, std::int64_t) override { return -1; }
  std::string last_error() const override { return "No space left on device"; }
};
class full_disk_under_workers : public platform::posix_files {
 public:
  std::unique_ptr<platform::files> for_another_thread() override { return std::make_unique<full_disk_files>(); }
};
}  // namespace

TEST(unnamed_file, a_worker_that_cannot_write_names_the_entry_and_leaves_nothing) {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;
  pak_builder pak;
  for (int k = 0; k < 20; ++k) pak.add("p/f" + std::to_string(k), "new " + std::to_string(k));
  ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
  fs::create_directories(dir / "out/p");
  full_disk_under_workers files;
  commands::extraction_options options = into_tree(dir / "out", commands::overwrite_policy::no, 2);
  std::vector<std::string> failed;
  options.on_failure = [&](const std::string& name, const archive::extraction_failure& failure) {
    EXPECT_EQ(failure.message, "Error writing the file");
    EXPECT_NE(failure.reason.find("space"), std::string::npos) << failure.reason;
    failed.push_back(name);
  };
  const auto outcome = commands::extract_rows(desk.state, {files, desk.list, desk.window}, every_row(desk.state), options);
  EXPECT_EQ(outcome.written, 0);
  EXPECT_EQ(outcome.failed, 20);
  EXPECT_EQ(failed.size(), 20u);
  EXPECT_EQ(tree_of(dir / "out"), std::vector<std::string>{"p/"});
}

TEST(unnamed_file, names_taken_under_the_workers_end_as_overwrites) {
  temp_dir dir;
  fake_desk desk;
  throwing_fatal_end fatal;
  pak_builder pak;
  for (int k = 0; k < 50; ++k) pak.add("p/f" + std::to_string(k), "new " + std::to_string(k));
  ASSERT_TRUE(commands::load_archive(desk.state, write_file(dir / "x.pak", pak.build()), desk.seams()));
  fs::create_directories(dir / "out/p");  // the directory exists, so the files go to the workers
  write_file(dir / "out/p/existing", std::string("x"));
  files_taken_under_workers files;
  commands::extraction_options options = into_tree(dir / "out", commands::overwrite_policy::no, 2);
  options.on_failure = [](const std::string& name, const archive::extraction_failure&) { ADD_FAILURE() << name; };
  const auto outcome = commands::extract_rows(desk.state, {files, desk.list, desk.window}, every_row(desk.state), options);
  EXPECT_EQ(outcome.written, 50);
  for (int k = 0; k < 50; ++k) EXPECT_EQ(text_of(dir / ("out/p/f" + std::to_string(k))), "new " + std::to_string(k));
  EXPECT_EQ(tree_of(dir / "out").size(), 52u);  // p/, existing and the 50: no temporary file left
}
#endif
