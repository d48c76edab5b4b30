#pragma once
// Files that must not outlive an interrupt. While a guard is alive, an
// interrupt of the process (on Linux SIGINT, SIGTERM and SIGHUP; a console
// close or Ctrl-C on Windows) removes its file before the process ends as
// that interrupt would have ended it. A half-written temporary file of a save
// or an extraction is worth nothing and may be hundreds of megabytes.
#include <cstddef>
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

namespace platform {

// While alive, an interrupt waits (in this thread): for the few steps between
// making a file and setting up its guard.
class interrupts_deferred {
 public:
  interrupts_deferred();
  ~interrupts_deferred();
  interrupts_deferred(const interrupts_deferred&) = delete;
  interrupts_deferred& operator=(const interrupts_deferred&) = delete;

 private:
  alignas(std::max_align_t) unsigned char saved_[256];  // the system's record of what was held before
};

}  // namespace platform
