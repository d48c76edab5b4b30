#pragma once
// A new file of the program's own under a name that nobody else picks, such
// as a temporary file beside its target. It is guarded against interrupts
// from the moment it exists: an interrupt removes it.
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/interrupts.h"

namespace platform {

struct fresh_file {
  std::string path;
  std::string name;  // the last component of path
  file_handle handle = no_file;
  std::unique_ptr<remove_on_interrupt> guard;  // drop it once the name is no longer the program's own
};

// Creates "<directory><prefix><16 hex digits><suffix>" exclusively. A file or
// link planted at a name makes that try fail, and another name is tried;
// after a few, handle is no_file and the seam's last_error says why.
// `directory` is empty or ends with a separator.
fresh_file create_fresh_file(files& fs, const std::string& directory, std::string_view prefix,
                             std::string_view suffix);

// The same in a held directory; `directory_text` names it (for the
// interrupt guard, which removes by name).
fresh_file create_fresh_file_in(files& fs, held_directory& directory, const std::string& directory_text,
                                std::string_view prefix, std::string_view suffix);

}  // namespace platform
