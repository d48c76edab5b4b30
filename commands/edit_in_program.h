#pragma once
// Editing an entry in its own program: the entry is written under its own
// name into a working folder of the open archive, the desktop opens it, and
// each change that has rested for half a second marks the entry with the
// file, as "by specified file" does. A save removes the working files; edits
// that were not saved stay and are marked again when the archive is opened
// again.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "platform/file_stamp.h"
#include "platform/seams.h"

namespace commands {

inline constexpr const char* edited_status = " File marked for replacement. (edited in its program)";

// " N edited entries marked again."
std::string marked_again_status(std::size_t count);

// The working folder of one archive below `base`: the archive's file name
// and a hash of its full path, so that two archives of one name keep apart.
std::string edit_folder_of(const std::string& base, const std::string& archive_path);

class edit_session {
 public:
  using clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds settle{500};

  // `base`: the native folder that holds every archive's working folder.
  explicit edit_session(std::string base) : base_(std::move(base)) {}

  // F4: writes the one selected row's entry into the working folder (a
  // working file that holds an edit is kept as it is) and watches it. The
  // native file to hand to its program; nullopt when there is none, the user
  // told why.
  std::optional<std::string> begin(archive::session& state, const platform::seams& seams);

  // Looks at each watched file: a change starts its half second again; a
  // file unchanged for half a second since its last change marks its entry.
  // True while a change is still resting (look again soon).
  bool poll(archive::session& state, const platform::seams& seams, clock::time_point now = clock::now());

  // The working files that hold no edit: not marked with, and not changed
  // since last looked at. Asked while the archive's catalogue is still there.
  std::vector<std::string> files_without_edits(const archive::session& state, const platform::seams& seams) const;
  // The open archive has gone (another was opened, the window closes): the
  // files without edits (as asked before) are removed, edits stay, nothing is watched.
  void leave(const std::vector<std::string>& files_without_edits);
  // An archive was opened: its working files that hold edits mark their
  // entries again and are watched.
  void archive_opened(archive::session& state, const platform::seams& seams);
  // The archive was saved: its working files are removed.
  void saved();

  // The watched files, native, for the window's watcher.
  std::vector<std::string> watched_files() const;
  const std::string& base() const { return base_; }

 private:
  struct watched_file {
    std::size_t row;
    std::string file;  // native
    std::optional<platform::file_stamp> seen;
    std::optional<clock::time_point> changed_at;  // set while a change rests
  };
  watched_file* watched_row(std::size_t row);

  std::string base_;
  std::string folder_;  // of the open archive, native; empty when none
  std::vector<watched_file> files_;
};

}  // namespace commands
