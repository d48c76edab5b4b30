/*
 * Finds an archive's numbered backups by scanning the backup directory for regular files named
 * after the archive's file name, a dot and a number. For each it records the number, the
 * program-form path, the length and the last write time in whole seconds. The result is sorted by
 * write time, then number. local_time_text formats such times for the window.
 */
#include "commands/backup_list.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>

#include "commands/save_paths.h"
#include "platform/utf8_paths.h"

namespace commands {

namespace {


// The number after base + ".", or 0 when the name is no backup's.
std::int64_t number_in(std::string_view name, std::string_view base) {
  // The name must be longer than base + "." so that at least one digit follows. For base
  // "pak0.pak", "pak0.pak.12" gives 12, while "pak0.pak." and "pak0.pakx1" give 0.
  if (name.size() <= base.size() + 1 || name.substr(0, base.size()) != base || name[base.size()] != '.') return 0;
  const std::string_view digits = name.substr(base.size() + 1);
  // At most 18 digits always fits in int64. A leading zero rejects "0" and "007", so no name maps
  // to the same number as another.
  if (digits.front() == '0' || digits.size() > 18) return 0;  // numbered() writes no leading zeros
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // from_chars must consume every character: "12a" stops at 'a' and gives 0.
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

}  // namespace

std::vector<backup_file> backups_of(platform::files& fs, const std::string& game_directory,
                                    const std::string& archive_path) {
  const std::string directory = backup_directory_of(game_directory);
  const std::string base = file_name_of(archive_path);
  std::vector<backup_file> found;
  std::error_code error;
  // The walk stops at the first error, so a missing backup directory gives an empty list rather
  // than a failure.
  for (std::filesystem::directory_iterator it(platform::path_of_text(fs.native_path(directory)), error), end; !error && it != end;
       it.increment(error)) {
    const std::u8string name8 = it->path().filename().u8string();
    // The UTF-8 bytes are copied unchanged, so they compare with base in the program's own text
    // form.
    const std::string name(name8.begin(), name8.end());
    const std::int64_t number = number_in(name, base);
    if (number == 0) continue;
    std::error_code ignored;
    // An entry that cannot be examined counts as not regular and is skipped.
    if (!it->is_regular_file(ignored)) continue;
    const auto length = it->file_size(ignored);
    const auto written = it->last_write_time(ignored);
    // file_clock is converted to the system clock, then cut to whole seconds to fit time_t.
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
    found.push_back({number, numbered(directory + base, number), static_cast<std::int64_t>(length),
                     static_cast<std::time_t>(seconds.time_since_epoch().count())});
  }
  std::sort(found.begin(), found.end(), [](const backup_file& a, const backup_file& b) {
    // Backups written in the same second keep number order.
    return a.modified != b.modified ? a.modified < b.modified : a.number < b.number;
  });
  return found;
}

std::string local_time_text(std::time_t time) {
  std::tm parts{};
#ifdef _WIN32
  // localtime_s takes the tm first and the time second, the reverse of localtime_r.
  localtime_s(&parts, &time);
#else
  localtime_r(&time, &parts);
#endif
  // 32 bytes hold the 19 characters of "YYYY-MM-DD HH:MM:SS" and the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

}  // namespace commands
