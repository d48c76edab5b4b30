#include "commands/save_temporary.h"

#include "commands/marked_files.h"
#include "commands/save_paths.h"
#include "platform/fresh_file.h"

namespace commands {

namespace {

// What holds the name is taken for what a save that died left there (or a
// link planted at it, which is removed rather than followed), unless a mark
// names it.
bool left_by_a_dead_save(platform::files& fs, const std::string& path, const archive::catalogue& cat) {
  if (!(fs.file_exists(path) || fs.is_link(path))) return false;
  return !mark_naming(cat, fs, path);
}

}  // namespace

save_temporary create_save_temporary(platform::files& fs, const std::string& archive,
                                     const archive::catalogue& cat) {
  const std::string usual = temporary_path_of(archive);
  if (left_by_a_dead_save(fs, usual, cat)) fs.remove_file(usual);
  {
    // Between the file's making and its guard, an interrupt waits.
    const platform::interrupts_deferred until_guarded;
    const platform::file_handle handle = fs.create_new(usual);
    if (handle != platform::no_file)
      return {usual, handle, std::make_unique<platform::remove_on_interrupt>(fs, usual)};
  }
  // No room or no right: another name would fare no better.
  if (!(fs.file_exists(usual) || fs.is_link(usual)) && !fs.directory_exists(usual)) return {usual, platform::no_file, nullptr};
  platform::fresh_file fresh = platform::create_fresh_file(fs, "", archive + ".", ".Stowix");
  return {std::move(fresh.path), fresh.handle, std::move(fresh.guard)};
}

}  // namespace commands
