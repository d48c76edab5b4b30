// Another process swaps a directory of a running `stowix-cli extract` for a
// link to a folder outside the chosen one, at a different moment in each
// round. Whatever the moment, nothing may land outside the chosen folder;
// every entry is written inside it, or refused and named.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <regex>

#include "support/cli_runner.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr int small_entries = 30000;

// How many names `directory` holds (with "." and ".."), counting no further than `enough`.
int names_in(const std::string& directory, int enough) {
  DIR* listing = ::opendir(directory.c_str());
  if (!listing) return 0;
  int count = 0;
  while (count < enough && ::readdir(listing)) ++count;
  ::closedir(listing);
  return count;
}

// renameat2 with RENAME_EXCHANGE: both names change hands in one step.
bool exchange(const std::string& a, const std::string& b) {
  constexpr unsigned rename_exchange = 2;
  return ::syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), rename_exchange) == 0;
}

int regular_files_under(const std::string& root) {
  int count = 0;
  for (const auto& item : fs::recursive_directory_iterator(root))  // links are not followed
    if (item.is_regular_file() && !item.is_symlink()) ++count;
  return count;
}

}  // namespace

TEST(extraction_race, a_directory_swapped_for_a_link_during_the_run_leads_nothing_outside) {
  temp_dir dir;
  pak_builder pak;
  pak.add("data/first.bin", std::string(70000, 'f'));
  for (int k = 0; k < small_entries; ++k) pak.add("misc/small_" + std::to_string(k) + ".txt", "data " + std::to_string(k));
  pak.add("data/last.bin", std::string(300, 'l'));
  write_file(dir / "race.pak", pak.build());
  const int total = small_entries + 2;
  const std::string out = dir / "out", outside = dir / "outside";
  const std::regex summary(R"(^(\d+) files? written, (\d+) existing files? left alone, (\d+) entr(?:y|ies) refused\.\n)");

  // When out/misc holds this many names, the swap comes: early, midway and late.
  const int moments[] = {50, 100, 400, 1000, 2000, 3500, 5000, 8000, 11000, 15000, 20000, 26000};
  int refused_in_all = 0, swapped_while_running = 0;
  for (std::size_t round = 0; round < std::size(moments); ++round) {
    // Odd rounds as a user would type it, `mv` then `ln -s`; even rounds in
    // one step, as an attacker would, so that the name is never missing.
    const bool in_one_step = round % 2 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + (in_one_step ? ", exchanged" : ", moved and linked"));
    fs::remove_all(out);
    fs::remove_all(outside);
    fs::create_directories(out);
    fs::create_directories(outside);

    auto running = std::async(std::launch::async, [&] {
      cli_call call;
      call.arguments = {"extract", "race.pak", "-C", "out", "--overwrite", "no"};
      call.working_directory = dir.path();
      call.time_limit_seconds = 600;  // a sanitizer build on a busy machine is slow
      return run_program(STOWIX_CLI, call);
    });
    const auto finished = [&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    while (!finished() && names_in(out + "/misc", moments[round] + 2) < moments[round] + 2) {
    }
    const bool was_running = !finished();
    if (in_one_step && fs::is_directory(out + "/misc")) {
      fs::create_directory_symlink("../outside", out + "/misc.link");
      ASSERT_TRUE(exchange(out + "/misc", out + "/misc.link"));
      fs::rename(out + "/misc.link", out + "/misc.real");
    } else if (!in_one_step) {
      fs::rename(out + "/misc", out + "/misc.real");
      // The run may have made misc/ again meanwhile: then the link is not made.
      (void)::symlink("../outside", (out + "/misc").c_str());
    }
    const cli_result result = running.get();
    if (was_running) ++swapped_while_running;

    EXPECT_TRUE(fs::is_empty(outside)) << "files were written outside the chosen folder";
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(result.out, counts, summary)) << result.out << result.err;
    const int written = std::stoi(counts[1]), left_alone = std::stoi(counts[2]), refused = std::stoi(counts[3]);
    EXPECT_EQ(written + refused, total);
    EXPECT_EQ(left_alone, 0);
    EXPECT_EQ(regular_files_under(out), written) << "every file written is inside the chosen folder";
    if (refused > 0) {
      EXPECT_EQ(result.status, 1);
      EXPECT_NE(result.err.find(refused == 1 ? "entry was not extracted" : "entries were not extracted"), std::string::npos) << result.err;
      EXPECT_TRUE(std::regex_search(result.err, std::regex(R"(\nstowix-cli: misc/small_\d+\.txt \(a link stands where its directory should be\)\n)")))
          << result.err;
    } else {
      EXPECT_EQ(result.status, 0) << result.err;
    }
    // Swapped in one step well before the end, the link must have been met.
    if (in_one_step && was_running && moments[round] <= 15000) {
      EXPECT_GT(refused, 0);
    }
    refused_in_all += refused;
  }
  EXPECT_GE(swapped_while_running, static_cast<int>(std::size(moments)) / 2) << "a race that never happened proves nothing";
  EXPECT_GT(refused_in_all, 0);
}
