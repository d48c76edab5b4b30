// stowix-cli backups ARCHIVE: the numbered backups that saves have made of
// the archive, oldest first, one line each: number, date and time, length,
// path. stowix-cli restore ARCHIVE N: backup N takes the archive's place.
#include <nlohmann/json.hpp>

#include "app/cli/cli_commands.h"
#include "commands/backup_list.h"
#include "commands/restore_backup.h"

namespace cli {

int run_backups(const backups_call& call) {
  platform::files& fs = platform::system_files();
  const auto backups = commands::backups_of(fs, game_directory_of(call.game_directory), call.archive);
  // The output is gathered into one string and printed once. With no backups, the text form prints
  // nothing and the JSON form prints "[\n]\n", both with exit 0.
  std::string out;
  if (call.json) {
    out += "[\n";
    for (std::size_t k = 0; k < backups.size(); ++k) {
      const auto& backup = backups[k];
      const nlohmann::ordered_json object = {{"number", backup.number},
                                             {"time", commands::local_time_text(backup.modified)},
                                             {"length", backup.length},
                                             {"path", normal_form(fs.native_path(backup.path))}};
      // The array is built by hand, one compact object per line, with a comma after every object
      // but the last. The replace handler puts U+FFFD in place of invalid UTF-8 instead of
      // throwing, and false leaves non-ASCII characters unescaped.
      out += "  " + object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      out += k + 1 < backups.size() ? ",\n" : "\n";
    }
    out += "]\n";
  } else {
    for (const auto& backup : backups)
      out += std::to_string(backup.number) + "  " + commands::local_time_text(backup.modified) + "  " +
             std::to_string(backup.length) + "  " + normal_form(fs.native_path(backup.path)) + "\n";
  }
  print(out);
  return exit_ok;
}

int run_restore(const restore_call& call) {
  platform::files& fs = platform::system_files();
  if (!file_can_be_read(call.archive)) return exit_failure;
  console_window window;
  const auto result = commands::restore_backup(fs, call.archive, game_directory_of(call.game_directory), call.number,
                                               [&window](std::int64_t done, std::int64_t total) {
                                                 // Progress is shown only when the total exceeds 8 <<
                                                 // 20, that is 8,388,608.
                                                 if (total > (8 << 20)) window.show_progress(done, total);
                                               });
  window.show_progress(0, 0);
  if (!result.message.empty()) say(result.message);
  if (!result.kept_as.empty()) print("Backup: " + normal_form(fs.native_path(result.kept_as)) + "\n");
  // A backup number that does not exist is a usage error (2). Every other outcome except success
  // is 1.
  switch (result.outcome) {
    case commands::restore_outcome::restored: return exit_ok;
    case commands::restore_outcome::no_such_backup: return exit_usage;
    default: return exit_failure;
  }
}

}  // namespace cli
