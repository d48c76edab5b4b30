// stowix-cli backups ARCHIVE: the numbered backups that saves have made of
// the archive, oldest first, one line each: number, date and time, length, path.
#include <nlohmann/json.hpp>

#include "app/cli/cli_commands.h"
#include "commands/backup_list.h"

namespace cli {

int run_backups(const backups_call& call) {
  platform::files& fs = platform::system_files();
  const auto backups = commands::backups_of(fs, game_directory_of(call.game_directory), call.archive);
  std::string out;
  if (call.json) {
    out += "[\n";
    for (std::size_t k = 0; k < backups.size(); ++k) {
      const auto& backup = backups[k];
      const nlohmann::ordered_json object = {{"number", backup.number},
                                             {"time", commands::local_time_text(backup.modified)},
                                             {"length", backup.length},
                                             {"path", normal_form(fs.native_path(backup.path))}};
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

}  // namespace cli
