#include "commands/protected_targets.h"

#include <algorithm>

#include "commands/save_paths.h"

namespace commands {

namespace {

// archive name + "." + a number: the name of a numbered backup.
bool backup_name(std::string_view name, const std::string& archive_name) {
  const std::size_t base = archive_name.size() + 1;
  if (name.size() <= base) return false;
  const std::string_view number = name.substr(base);
  return platform::same_file_name(name.substr(0, base), archive_name + ".") &&
         std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

protected_targets::protected_targets(platform::files& fs, const archive::session& state)
    : fs_(fs), state_(state), archive_name_(file_name_of(state.archive_path)) {
  if (state.archive_path.empty()) return;
  archive_ = fs.identity_at(state.archive_path);
  temporary_ = fs.identity_at(temporary_path_of(state.archive_path));
  archive_directory_ = fs.identity_at(directory_of(state.archive_path));
}

void protected_targets::opened_archive(platform::file_handle archive) {
  if (archive == platform::no_file) return;
  if (const auto identity = fs_.identity_of(archive)) archive_ = identity;
}

const char* protected_targets::reason(const platform::held_directory& directory, std::string_view name,
                                      const platform::name_look& look) {
  if (state_.archive_path.empty()) return nullptr;
  // A link at the name is replaced, never written through: only what the
  // name itself holds counts.
  if (look.identity && !look.link) {
    if (look.identity == archive_) return reason_archive_itself;
    if (look.identity == temporary_) return reason_temporary_file;
  }
  if (archive_directory_ == directory.identity &&
      platform::same_file_name(name, temporary_path_of(archive_name_)))
    return reason_temporary_file;
  if (backup_name(name, archive_name_)) {
    // Looked up when first needed: the run may have made the directory.
    if (!backup_directory_) backup_directory_ = fs_.identity_at(backup_directory_of(state_.game_directory));
    if (backup_directory_ == directory.identity) return reason_backup;
  }
  return nullptr;
}

}  // namespace commands
