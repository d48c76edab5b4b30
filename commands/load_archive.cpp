#include "commands/load_archive.h"

#include <new>

#include "archive/directory_reader.h"
#include "commands/status_texts.h"
#include "platform/fatal.h"

namespace commands {

void release_catalogue(archive::session& state) {
  state.cat.clear();
}

bool load_archive(archive::session& state, const std::string& path, const platform::seams& seams) {
  platform::files& fs = seams.fs;
  const platform::file_handle file = fs.open_read(path);  // a failed open shows at the first read

  switch (archive::read_signature(fs, file)) {
    case archive::signature_result::short_read:
      platform::fatal_end(platform::msg_error_reading);
    case archive::signature_result::not_pak:
      fs.close(file);
      seams.window.show_message(msg_not_pak);
      return false;
    case archive::signature_result::pak:
      break;
  }

  show_loading(path, seams);

  // Past the signature every failure ends the program, so the old entries
  // can go now: two catalogues of a large archive need not fit at once.
  release_catalogue(state);
  archive::catalogue cat;
  bool complete = false;
  try {
    complete = archive::read_directory(fs, file, cat);
    cat.end_adding();
  } catch (const std::bad_alloc&) {
    platform::fatal_end(platform::msg_memory);
  }
  if (!complete) platform::fatal_end(platform::msg_error_reading);
  fs.close(file);

  state.cat = std::move(cat);
  show_loaded(state, path, seams);
  return true;
}

void show_loading(const std::string& path, const platform::seams& seams) {
  seams.window.set_status(status_busy);
  seams.window.set_file_label(" " + path, false);
}

void show_loaded(archive::session& state, const std::string& path, const platform::seams& seams) {
  state.archive_path = path;
  seams.list.set_enabled(true);
  seams.list.reset_rows(state.cat.entries.size());
  if (!state.cat.entries.empty()) {
    seams.list.set_item_index(0);
    seams.list.set_selected(0);
  }
  seams.window.set_save_enabled(false);
  seams.window.set_status(status_loaded(state.cat.entries.size()));
}

}  // namespace commands
