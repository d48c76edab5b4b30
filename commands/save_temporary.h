#pragma once
// The file that a save writes the new archive into, beside the archive.
#include <memory>
#include <string>

#include "archive/catalogue.h"
#include "platform/files.h"
#include "platform/interrupts.h"

namespace commands {

struct save_temporary {
  std::string path;
  platform::file_handle handle = platform::no_file;
  std::unique_ptr<platform::remove_on_interrupt> guard;  // set once the file is ours
};

// Creates archive path + ".Stowix". What holds that name already, left by a
// save that died (or a link planted there), is removed first, unless a mark
// names it: such a file, or a directory, stays as it is, and the new archive
// goes to a fresh name beside it, "<archive>.<16 hex digits>.Stowix".
// handle is no_file when no file could be made (the seam's last_error says why).
save_temporary create_save_temporary(platform::files& fs, const std::string& archive,
                                     const archive::catalogue& cat);

}  // namespace commands
