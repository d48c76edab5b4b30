/*
 * edit_session keeps one working folder per archive under base_, named by edit_folder_of, plus a
 * list of watched files. Each watched file records its row, its last seen stamp and when its
 * latest unsettled change was seen. begin extracts one entry into the folder and watches it. poll,
 * called repeatedly, marks the entry once the file's stamp has held still for settle after a
 * change. When the archive goes away, files_without_edits must be asked while the catalogue still
 * exists, and its answer passed to leave. archive_opened rebuilds the watch list from files left
 * in the folder, and saved deletes the folder.
 */
#include "commands/edit_in_program.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "archive/entry_name_safety.h"
#include "commands/entry_report.h"
#include "commands/extraction_walk.h"
#include "commands/mark_entry.h"
#include "platform/utf8_paths.h"

namespace commands {

namespace {

namespace fs = std::filesystem;

std::optional<platform::file_stamp> stamp_of(const platform::seams& seams, const std::string& file) {
  // Links are not followed, so a link in the working folder is stamped as itself, not as its
  // target.
  return seams.fs.stamp_of_name(file, platform::follow_links::no);
}

// Removes the empty directories below `folder` and `folder` itself when it is empty.
void remove_empty_directories(const std::string& folder) {
  std::error_code error;
  const fs::path root = platform::path_of_text(folder);
  std::vector<fs::path> directories;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    std::error_code kind_error;
    // A link to a directory is not collected, so removal stays among the folder's own directories.
    if (it->is_directory(kind_error) && !it->is_symlink(kind_error)) directories.push_back(it->path());
  }
  // Deepest first: a directory is empty only once its own are gone.
  std::sort(directories.begin(), directories.end(),
            [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
  directories.push_back(root);
  // Errors are ignored: a directory that still holds kept edits simply stays.
  for (const fs::path& directory : directories) fs::remove(directory, error);  // refused unless empty
}

}  // namespace

std::string marked_again_status(std::size_t count) {
  std::string text = " ";
  text += std::to_string(count);
  text += " edited entries marked again.";
  return text;
}

std::string edit_folder_of(const std::string& base, const std::string& archive_path) {
  // A 64-bit FNV-1a hash over the path's bytes, written as 16 hex digits (17 bytes with the
  // terminator). Two archives called pak0.pak in different places get folders "pak0.pak-" plus
  // different digits.
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : archive_path) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  // Both separators are accepted, so a path in either form yields the bare file name.
  const auto cut = archive_path.find_last_of("\\/");
  const std::string name = cut == std::string::npos ? archive_path : archive_path.substr(cut + 1);
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  return base + separator + name + "-" + digits;
}

edit_session::watched_file* edit_session::watched_row(std::size_t row) {
  // Returns the watched file for a row, or null. begin erases before it adds and archive_opened
  // skips rows already watched, so each row has at most one.
  const auto found = std::find_if(files_.begin(), files_.end(), [&](const watched_file& w) { return w.row == row; });
  return found == files_.end() ? nullptr : &*found;
}

std::optional<std::string> edit_session::begin(archive::session& state, const platform::seams& seams) {
  const auto row = single_selected_row(seams.list);
  // Needs exactly one selected row within the catalogue, and an archive path to name the working
  // folder from.
  if (!row || *row >= state.cat.entries.size() || state.archive_path.empty()) return std::nullopt;
  const archive::entry_type& entry = state.cat.entries[*row];
  const std::string path(state.cat.path_of(entry));
  const std::string name(state.cat.name_of(entry));
  if (!archive::is_safe_to_write(path, name)) {
    // Appended piece by piece: GCC 12 reports a false -Wrestrict on "text" + a temporary string.
    std::string text = "\"";
    text += archive::printable_name_of(state.cat.full_name_of(entry));
    text += "\" cannot be edited in its program: its name is unsafe to write as a file (it could write outside the "
            "working folder or to another file than its name says).";
    seams.window.show_message(text);
    return std::nullopt;
  }
  if (base_.empty()) {
    seams.window.show_message("There is no folder for working files: the system names no cache folder.");
    return std::nullopt;
  }
  folder_ = edit_folder_of(base_, state.archive_path);
  // Tree mode writes the entry under its path below the folder, so the expected file is folder +
  // path + name, made native.
  const std::string file = seams.fs.native_path(folder_ + "\\" + path + name);
  // A working file that holds an edit is opened again, not overwritten.
  if (watched_row(*row) && seams.fs.file_exists(file)) return file;

  if (!seams.fs.create_directories(folder_)) {
    seams.window.show_message("The working folder \"" + folder_ + "\" cannot be created: " + seams.fs.last_error());
    return std::nullopt;
  }
  std::optional<std::string> failure;
  extraction_options options;
  options.mode = target_mode::chosen_tree;
  options.chosen_directory = folder_;
  options.overwrite = overwrite_policy::yes;
  options.on_failure = [&](const std::string&, const archive::extraction_failure& why) {
    // Only the latest failure is kept; a single row reports at most one.
    failure = std::string(why.message) + (why.reason.empty() ? "" : "\n" + why.reason);
  };
  const extraction_outcome outcome = extract_rows(state, seams, {*row}, options);
  if (failure) seams.window.show_message(*failure);
  if (outcome.written != 1) return std::nullopt;  // refusals have been told by the walk

  // The old record is replaced by one stamped after the extraction, so the extraction's own write
  // is not taken for an edit.
  files_.erase(std::remove_if(files_.begin(), files_.end(), [&](const watched_file& w) { return w.row == *row; }),
               files_.end());
  files_.push_back({*row, file, stamp_of(seams, file), std::nullopt});
  return file;
}

bool edit_session::poll(archive::session& state, const platform::seams& seams, clock::time_point now) {
  bool resting = false;
  for (watched_file& watched : files_) {
    const auto stamp = stamp_of(seams, watched.file);
    // Any stamp difference, including the file appearing or vanishing, restarts the half second.
    if (stamp != watched.seen) {
      watched.seen = stamp;
      watched.changed_at = now;
    } else if (watched.changed_at && now - *watched.changed_at >= settle) {
      watched.changed_at.reset();
      // Gone, or not a plain file any more (the save takes only regular files): nothing to mark.
      if (stamp && watched.row < state.cat.entries.size() &&
          seams.fs.kind_of(watched.file) == platform::file_kind::regular) {
        mark_entry(state, seams, watched.row, watched.file);
        seams.window.set_status(edited_status);
      }
    }
    // True if any file is still waiting, so the caller knows to poll again soon.
    resting = resting || watched.changed_at.has_value();
  }
  return resting;
}

std::vector<std::string> edit_session::files_without_edits(const archive::session& state,
                                                           const platform::seams& seams) const {
  std::vector<std::string> files;
  for (const watched_file& watched : files_) {
    const auto stamp = stamp_of(seams, watched.file);
    // A change not yet marked is an edit as well: it stays.
    const bool changing = watched.changed_at.has_value() || stamp != watched.seen;
    // Only a mark with this very file counts; a row marked with some other file does not keep this
    // one.
    const bool marked = watched.row < state.cat.entries.size() && state.cat.is_marked(watched.row) &&
                        state.cat.replacement_of(watched.row) == watched.file;
    // A file that has vanished has no stamp and is not listed.
    if (stamp && !changing && !marked) files.push_back(watched.file);
  }
  return files;
}

void edit_session::leave(const std::vector<std::string>& files_without_edits) {
  std::error_code error;
  // Removal errors are ignored; emptied directories are pruned next, so folders that hold kept
  // edits remain.
  for (const std::string& file : files_without_edits) fs::remove(platform::path_of_text(file), error);
  if (!folder_.empty()) remove_empty_directories(folder_);
  files_.clear();
  folder_.clear();
}

void edit_session::archive_opened(archive::session& state, const platform::seams& seams) {
  // The previous archive's watch list is dropped, and the folder is worked out again from the new
  // archive's path.
  files_.clear();
  folder_.clear();
  if (base_.empty() || state.archive_path.empty()) return;
  folder_ = edit_folder_of(base_, state.archive_path);

  // The working files by the full names of their entries ("a/b/c.txt").
  std::error_code error;
  const fs::path root = platform::path_of_text(folder_);
  std::unordered_map<std::string, std::string> files;
  std::unordered_set<std::string> file_names;
  for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    std::error_code kind_error;
    // Only regular files that are not links are taken. Their keys are generic relative paths with
    // '/', matching full_name_of's "a/b/c.txt".
    if (it->is_symlink(kind_error) || !it->is_regular_file(kind_error)) continue;
    const std::u8string relative = it->path().lexically_relative(root).generic_u8string();
    files.emplace(std::string(relative.begin(), relative.end()), platform::text_of_path(it->path()));
    // The set of bare names lets most rows be skipped before their full names are built.
    file_names.insert(platform::text_of_path(it->path().filename()));
  }
  if (files.empty()) return;

  // One pass over the catalogue; only entries named as a working file make their full names.
  std::size_t marked = 0;
  // Limited to rows that both the list and the catalogue have.
  const std::size_t rows = std::min(seams.list.row_count(), state.cat.entries.size());
  for (std::size_t row = 0; row < rows; ++row) {
    const archive::entry_type& entry = state.cat.entries[row];
    if (!file_names.count(std::string(state.cat.name_of(entry)))) continue;
    const auto found = files.find(state.cat.full_name_of(entry));
    // Rows already watched are skipped, so no row is marked twice.
    if (found == files.end() || watched_row(row)) continue;
    mark_entry(state, seams, row, found->second);
    files_.push_back({row, found->second, stamp_of(seams, found->second), std::nullopt});
    ++marked;
  }
  if (marked > 0) seams.window.set_status(marked_again_status(marked));
}

void edit_session::saved() {
  if (!folder_.empty()) {
    std::error_code error;
    // The whole folder goes, edits included, because the save has written them into the archive.
    // folder_ is kept, and begin recreates it when needed.
    fs::remove_all(platform::path_of_text(folder_), error);
  }
  files_.clear();
}

std::vector<std::string> edit_session::watched_files() const {
  std::vector<std::string> names;
  for (const watched_file& watched : files_) names.push_back(watched.file);
  return names;
}

}  // namespace commands
