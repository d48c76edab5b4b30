/*
 * Moves mod sets between disk and parsed lines, and builds lines from the current marks.
 * read_mod_set_file loads and parses a set, resolving each relative replacement against the set's
 * folder. file_as_set_holds_it does the reverse for lines_of_marks. write_mod_set_file writes
 * through a temporary file that then replaces the set by rename. drift_of compares each line's
 * recorded length and hash with the data its matched rows hold now.
 */
#include "commands/mod_set_files.h"

#include <algorithm>
#include <filesystem>

#include "platform/fresh_file.h"
#include "platform/native_paths.h"
#include "platform/platform_error.h"
#include "platform/utf8_paths.h"

namespace commands {

namespace {

// Errors from absolute() are ignored; the parent of the absolute path is the folder that relative
// replacement files are taken from.
std::filesystem::path folder_of(const std::string& set_path) {
  std::error_code ignored;
  return std::filesystem::absolute(platform::path_of_text(set_path), ignored).parent_path();
}

}  // namespace

std::variant<std::vector<mod_set_line>, mod_set_file_error> read_mod_set_file(platform::files& fs,
                                                                              const std::string& path) {
  std::optional<std::int64_t> size;
  try {
    // A failing size query leaves size empty, which is reported below as no such mod set, and
    // nothing is opened.
    size = fs.file_size(path);
  } catch (const platform::platform_error&) {
  }
  const platform::file_handle file = size ? fs.open_read(path) : platform::no_file;
  if (file == platform::no_file)
    return mod_set_file_error{path, size ? fs.last_error() : "no such mod set (a regular file was expected)"};
  std::string text(static_cast<std::size_t>(*size), '\0');
  // An empty file skips the read, so zero bytes read matches a size of zero.
  const std::int64_t got = text.empty() ? 0 : fs.read(file, text.data(), *size);
  // The reason is taken before close, so the message carries the read's error.
  const std::string reason = got == *size ? std::string() : fs.last_error();
  fs.close(file);
  if (got != *size) return mod_set_file_error{path, "cannot be read: " + reason};

  auto parsed = parse_mod_set(text);
  if (const auto* error = std::get_if<mod_set_error>(&parsed))
    return mod_set_file_error{path + ":" + std::to_string(error->line_number), error->reason, true};
  auto lines = std::move(std::get<std::vector<mod_set_line>>(parsed));
  // A line names its file as the system does (see lines_of_marks), relative
  // to the set's own folder: on Linux a backslash in it is a name's own.
  const std::filesystem::path folder = folder_of(fs.native_path(path));
  for (auto& line : lines) {
    const std::filesystem::path file_path = platform::path_of_text(line.file);
    line.file = platform::program_form_of_native(
        file_path.is_relative() ? platform::text_of_path(folder / file_path) : line.file);
  }
  return lines;
}

std::string file_as_set_holds_it(const std::string& set_path, const std::string& file) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(platform::path_of_text(file), ignored);
  // With the set in /mods, the file /mods/tex/a.dds gives "tex/a.dds" and the file /other/b.dds
  // gives "../other/b.dds".
  const std::filesystem::path relative = absolute.lexically_relative(folder_of(set_path));
  // Another drive (Windows) has no relative path: the set keeps the whole one.
  if (relative.empty()) return platform::text_of_path(absolute);
  const std::u8string generic = relative.generic_u8string();  // "/" between folders on every system
  return std::string(generic.begin(), generic.end());
}

std::optional<std::string> write_mod_set_file(platform::files& fs, const std::string& path,
                                              const std::vector<mod_set_line>& lines) {
  const std::string text = mod_set_text(lines);
  const std::filesystem::path folder = platform::path_of_text(path).parent_path();
  // The temporary file is made in the set's own folder; a non-empty folder gets a trailing
  // separator, and an empty one leaves the prefix empty.
  const std::string prefix = folder.empty() ? std::string() : platform::text_of_path(folder / "");
  platform::fresh_file made = platform::create_fresh_file(fs, prefix, ".stowix-set-", ".tmp");
  if (made.handle == platform::no_file) return "the mod set cannot be written: " + fs.last_error();
  const auto size = static_cast<std::int64_t>(text.size());
  // A short write or a failing sync both count as failure, and the set's name is replaced only
  // after both succeed.
  bool written = fs.write(made.handle, text.data(), size) == size && fs.sync(made.handle);
  std::string reason = written ? std::string() : fs.last_error();
  fs.close(made.handle);
  if (written && !fs.rename_replace(made.path, path)) {
    written = false;
    reason = fs.last_error();
  }
  // On any failure the temporary file is removed and nothing is renamed onto the set's path.
  if (!written) {
    fs.remove_file(made.path);
    return "the mod set cannot be written: " + reason;
  }
  made.guard.reset();  // the name is the set's now
  return std::nullopt;
}

std::optional<std::vector<mod_set_line>> lines_of_marks(platform::files& fs, const archive::session& state,
                                                        const std::string& set_path) {
  // The archive is opened once for all marks; any entry that cannot be read closes it and fails
  // the whole call.
  const platform::file_handle file = fs.open_read(state.archive_path);
  if (file == platform::no_file) return std::nullopt;
  std::vector<mod_set_line> lines;
  for (const auto& [row, replacement] : state.cat.marks()) {
    const auto original = original_of(fs, file, state.cat.entries[row]);
    if (!original) {
      fs.close(file);
      return std::nullopt;
    }
    // A mark may name its file in the program's form ("Z:\\game\\..."): the set holds it as the system does.
    lines.push_back({state.cat.full_name_of(state.cat.entries[row]),
                     file_as_set_holds_it(fs.native_path(set_path), fs.native_path(replacement)),
                     original->length, original->hash, 0});
  }
  fs.close(file);
  return lines;
}

std::optional<std::vector<entry_drift>> drift_of(platform::files& fs, const archive::session& state,
                                                 const std::vector<mod_set_line>& lines,
                                                 const std::vector<std::vector<std::size_t>>& rows) {
  std::vector<entry_drift> drift;
  const platform::file_handle file = fs.open_read(state.archive_path);
  if (file == platform::no_file) return std::nullopt;
  // The loop stops at the shorter of the two vectors; mark_from_mod_set builds them to equal
  // length.
  for (std::size_t i = 0; i < lines.size() && i < rows.size(); ++i) {
    for (const std::size_t row : rows[i]) {
      const archive::entry_type& entry = state.cat.entries[row];
      const std::int64_t now_length = std::max<std::int32_t>(entry.data_size, 0);
      // Differing lengths count as drift without reading any data. Equal lengths are hashed, and
      // only a matching hash leaves the row out. E.g. 200 bytes recorded and 250 now is drift with
      // no read.
      if (now_length == lines[i].original_length) {
        const auto now = original_of(fs, file, entry);
        if (!now) {
          fs.close(file);
          return std::nullopt;
        }
        if (now->hash == lines[i].original_hash) continue;
      }
      drift.push_back({i, row, now_length});
    }
  }
  fs.close(file);
  return drift;
}

}  // namespace commands
