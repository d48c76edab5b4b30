#pragma once
// The files that an extraction never writes: the open archive itself, the
// temporary file that a save of it makes, and its numbered backups. They are
// known by identity where they exist (whatever name or link reaches them),
// and the temporary file and the backups also by the names a save would
// give them, so that no extracted file stands where a save puts its own.
#include <optional>
#include <string>
#include <string_view>

#include "archive/catalogue.h"
#include "platform/files.h"

namespace commands {

class protected_targets {
 public:
  protected_targets(platform::files& fs, const archive::session& state);

  // The archive as the run opened it: its identity is taken from the open
  // file, which no rename of its name changes.
  void opened_archive(platform::file_handle archive);
  // Why `name` in `directory` must not be written, as the refusal shows it;
  // nullptr when it may be written. `look` is what the name holds now.
  const char* reason(const platform::held_directory& directory, std::string_view name,
                     const platform::name_look& look);

 private:
  platform::files& fs_;
  const archive::session& state_;
  std::string archive_name_;
  std::optional<platform::file_identity> archive_;
  std::optional<platform::file_identity> temporary_;
  std::optional<platform::file_identity> archive_directory_;
  std::optional<platform::file_identity> backup_directory_;
};

inline constexpr const char* reason_archive_itself = "the archive itself";
inline constexpr const char* reason_temporary_file = "the archive's temporary file";
inline constexpr const char* reason_backup = "a backup of the archive";

}  // namespace commands
