// stowix-cli diff OLD NEW: one line per entry that differs between two
// archives, or between an archive and the game's tree in a folder. The exit
// status is diff's and cmp's: 0 the same, 1 different, 2 trouble.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/cli/cli_commands.h"
#include "app/cli/listing_escapes.h"
#include "archive/name_decoding.h"
#include "commands/archive_comparison.h"
#include "platform/fatal.h"
#include "platform/file_probe.h"
#include "platform/native_paths.h"

namespace cli {

namespace {

// Exit 1 means "different" here, not failure.
constexpr int exit_different = 1;

// Ends the path with a separator so entry paths can be appended to it: "mods" becomes "mods/". On
// Windows, a path already ending in "/" or "\" is kept as it is.
std::string as_folder(std::string path) {
#ifdef _WIN32
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
#else
  if (path.empty() || path.back() != '/') path += '/';
#endif
  return path;
}

void print_changes(const commands::comparison& result, bool json) {
  std::string out;
  if (json) {
    out += "[\n";
    for (std::size_t k = 0; k < result.changes.size(); ++k) {
      const auto& change = result.changes[k];
      // JSON holds the name as shown_text, and the text form holds the escaped name. The array is
      // laid out as in backups: one compact object per line, with commas between objects.
      const nlohmann::ordered_json object = {{"change", std::string(1, commands::change_letter(change.kind))},
                                             {"name", archive::shown_text(change.name)}};
      out += "  " + object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      out += k + 1 < result.changes.size() ? ",\n" : "\n";
    }
    out += "]\n";
  } else {
    for (const auto& change : result.changes) {
      out += commands::change_letter(change.kind);
      out += ' ';
      out += escaped_name(change.name);
      out += '\n';
    }
  }
  print(out);
}

}  // namespace

int run_diff(const diff_call& call) {
  // Trouble is exit status 2 here, a fatal end's included: 1 says "different".
  static std::string loading;
  // The handler has no captures, so it reads the static loading to name the side being opened.
  // std::_Exit skips destructors and stream flushing, so all streams are flushed first.
  platform::set_fatal_handler([](std::string_view message) {
    std::fprintf(stderr, "stowix-cli: %s: %.*s\n", loading.c_str(), static_cast<int>(message.size()), message.data());
    std::fflush(nullptr);
    std::_Exit(exit_usage);
  });

  const std::string* paths[] = {&call.old_side, &call.new_side};
  std::unique_ptr<console> runs[2];
  commands::comparison_side sides[2];
  for (int k = 0; k < 2; ++k) {
    // A directory becomes a folder side and opens no archive. Anything else is opened as an
    // archive, and a failure to open counts as trouble, exit 2.
    const platform::file_probe probe = platform::probe_file(platform::system_files().native_path(*paths[k]));
    if (probe.directory) {
      sides[k].folder = as_folder(*paths[k]);
      continue;
    }
    // Set before opening, so a fatal end during the load names this side.
    loading = platform::shown_form(*paths[k]);
    runs[k] = std::make_unique<console>();
    if (!open_archive(*runs[k], *paths[k])) return exit_usage;
    sides[k].archive = &runs[k]->state;
  }
  // At least one side must be an archive; two folders give exit 2.
  if (!sides[0].archive && !sides[1].archive) {
    complain(call.new_side, "two folders: at least one side must be an archive");
    return exit_usage;
  }

  const commands::comparison result = commands::compare_sides(platform::system_files(), sides[0], sides[1]);
  // Skipped names are only reported. Unreadable ones are reported, the changes are still printed,
  // and the exit status becomes 2.
  for (const std::string& name : result.skipped)
    complain(escaped_name(name), "not compared: its name could reach outside the folder");
  for (const std::string& problem : result.unreadable) complain("", escaped_name(problem));
  print_changes(result, call.json);
  if (!result.unreadable.empty()) return exit_usage;
  return result.changes.empty() ? exit_ok : exit_different;
}

}  // namespace cli
