#pragma once
// Files that must not outlive an interrupt. While a guard is alive, an
// interrupt of the process (on Linux SIGINT, SIGTERM and SIGHUP; a console
// close or Ctrl-C on Windows) removes its file before the process ends as
// that interrupt would have ended it. A half-written temporary file of a save
// or an extraction is worth nothing and may be hundreds of megabytes.
#include <string>

#include "platform/files.h"

namespace platform {

class remove_on_interrupt {
 public:
  // `path` in the program's form, as the files seam takes it. At most a few
  // dozen guards live at once; beyond that a guard does nothing.
  remove_on_interrupt(files& fs, const std::string& path);
  ~remove_on_interrupt();
  remove_on_interrupt(const remove_on_interrupt&) = delete;
  remove_on_interrupt& operator=(const remove_on_interrupt&) = delete;

 private:
  int slot_;
};

}  // namespace platform
