// The piece reader under reads that come up short or fail, and the
// sequential walk built on it: the bytes handed out are the file's, a
// piece ends where the file does, and a failed call is told from the end.
#include <gtest/gtest.h>

#include <string>

#include "archive/piece_reader.h"
#include "archive/sequential_reader.h"
#include "support/faulty_files.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"

using namespace testing_support;

namespace {

std::string pattern(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + i / 257);
  return data;
}

constexpr std::size_t file_size = 300'000;

TEST(piece_reader, hands_out_the_files_bytes_across_short_reads_and_tells_failure_from_the_end) {
  temp_dir dir;
  const std::string data = pattern(file_size);
  const std::string path = write_file(dir / "f", data);
  faulty_files fs;
  fs.fail_at(call_kind::read, 1, failure::short_transfer);  // a piece comes in two reads
  const platform::file_handle file = fs.open_read(path);
  archive::piece_reader reader(fs, file);

  const struct {
    std::int64_t offset, count, reach;
    bool found;
  } cases[] = {
      {1000, 3000, 4096, true},             // brought in by two reads
      {1010, 2000, 1, true},                // within what is held
      {5000, 100, 100, true},               // past what is held
      {0, 0, 16, true},                     // nothing, but a place
      {file_size - 10, 10, 1 << 20, true},  // a reach past the end holds to the end
      {file_size - 10, 11, 1 << 20, false},  // one byte past the end
      {file_size, 1, 16, false},
  };
  for (const auto& c : cases) {
    const unsigned char* bytes = reader.bytes_at(c.offset, c.count, c.reach);
    ASSERT_EQ(bytes != nullptr, c.found) << c.offset << "+" << c.count;
    if (bytes)
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(c.count)),
                data.substr(static_cast<std::size_t>(c.offset), static_cast<std::size_t>(c.count)));
    else
      EXPECT_FALSE(reader.failed());
  }
  fs.fail_at(call_kind::read, fs.count(call_kind::read) + 1);
  EXPECT_EQ(reader.bytes_at(200'000, 8, 64), nullptr);
  EXPECT_TRUE(reader.failed());
  fs.close(file);
}

TEST(sequential_reader, walks_the_whole_file_in_small_steps_and_stops_at_its_end) {
  temp_dir dir;
  const std::string data = pattern(file_size);
  const std::string path = write_file(dir / "f", data);
  faulty_files fs;
  fs.fail_at(call_kind::read, 2, failure::short_transfer);
  const platform::file_handle file = fs.open_read(path);
  archive::sequential_reader walk(fs, file, 3);
  std::string read;
  char step[7];
  while (walk.read(step, sizeof step)) read.append(step, sizeof step);
  // The last step was short of the end: what it could not take is lost, as
  // with a read that comes up short.
  EXPECT_EQ(read, data.substr(3, read.size()));
  EXPECT_EQ(read.size(), (file_size - 3) / 7 * 7);
  // Pieces grow: far fewer reads than steps.
  EXPECT_LT(fs.count(call_kind::read), 12);
  fs.close(file);
}

}  // namespace
