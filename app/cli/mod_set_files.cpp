#include "app/cli/mod_set_files.h"

#include <filesystem>

#include "app/cli/cli_support.h"
#include "platform/fresh_file.h"
#include "platform/platform_error.h"
#include "platform/utf8_paths.h"

namespace cli {

namespace {

std::filesystem::path folder_of(const std::string& set_path) {
  std::error_code ignored;
  return std::filesystem::absolute(platform::path_of_text(set_path), ignored).parent_path();
}

}  // namespace

read_set read_mod_set(platform::files& fs, const std::string& path) {
  read_set result;
  std::optional<std::int64_t> size;
  try {
    size = fs.file_size(path);
  } catch (const platform::platform_error&) {
  }
  const platform::file_handle file = size ? fs.open_read(path) : platform::no_file;
  if (file == platform::no_file) {
    complain(path, size ? fs.last_error() : "no such mod set (a regular file was expected)");
    result.outcome = set_reading::unusable_file;
    return result;
  }
  std::string text(static_cast<std::size_t>(*size), '\0');
  const std::int64_t got = text.empty() ? 0 : fs.read(file, text.data(), *size);
  fs.close(file);
  if (got != *size) {
    complain(path, "cannot be read: " + fs.last_error());
    result.outcome = set_reading::unusable_file;
    return result;
  }

  auto parsed = commands::parse_mod_set(text);
  if (const auto* error = std::get_if<commands::mod_set_error>(&parsed)) {
    complain(path + ":" + std::to_string(error->line_number), error->reason);
    result.outcome = set_reading::bad_line;
    return result;
  }
  result.lines = std::move(std::get<std::vector<commands::mod_set_line>>(parsed));
  const std::filesystem::path folder = folder_of(path);
  for (auto& line : result.lines) {
    const std::filesystem::path file = platform::path_of_text(line.file);
    if (file.is_relative()) line.file = platform::text_of_path(folder / file);
  }
  return result;
}

std::string file_as_set_holds_it(const std::string& set_path, const std::string& file) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(platform::path_of_text(file), ignored);
  const std::filesystem::path relative = absolute.lexically_relative(folder_of(set_path));
  // Another drive (Windows) has no relative path: the set keeps the whole one.
  if (relative.empty()) return platform::text_of_path(absolute);
  const std::u8string generic = relative.generic_u8string();  // "/" between folders on every system
  return std::string(generic.begin(), generic.end());
}

bool write_mod_set(platform::files& fs, const std::string& path, const std::vector<commands::mod_set_line>& lines) {
  const std::string text = commands::mod_set_text(lines);
  const std::filesystem::path folder = platform::path_of_text(path).parent_path();
  const std::string prefix = folder.empty() ? std::string() : platform::text_of_path(folder / "");
  platform::fresh_file made = platform::create_fresh_file(fs, prefix, ".stowix-set-", ".tmp");
  if (made.handle == platform::no_file) {
    complain(path, "the mod set cannot be written: " + fs.last_error());
    return false;
  }
  const bool written = fs.write(made.handle, text.data(), static_cast<std::int64_t>(text.size())) ==
                           static_cast<std::int64_t>(text.size()) &&
                       fs.sync(made.handle);
  fs.close(made.handle);
  if (!written || !fs.rename_replace(made.path, path)) {
    complain(path, "the mod set cannot be written: " + fs.last_error());
    fs.remove_file(made.path);
    return false;
  }
  made.guard.reset();  // the name is the set's now
  return true;
}

}  // namespace cli
