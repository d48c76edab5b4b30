#pragma once
// Files that must not outlive the process's end. While a guard is alive, an
// interrupt or a signal that ends the process (on Linux SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ, SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2 and
// SIGABRT; a console close, Ctrl-C or abort on Windows), a fatal end, and an
// exit that skips the guards' destructors remove its file before the process
// ends as it would have ended. A half-written temporary file of a save or an
// extraction is worth nothing and may be hundreds of megabytes.
#include <cstddef>
#include <string>

#include "platform/files.h"

namespace platform {

class remove_on_interrupt {
 public:
  // `path` in the program's form, as the files seam takes it. Set a guard
  // only once the file is the program's own (made by it, under
  // interrupts_deferred): whatever then holds the name is removed. At most a
  // few dozen guards live at once; beyond that a guard does nothing.
  remove_on_interrupt(files& fs, const std::string& path);
  ~remove_on_interrupt();
  remove_on_interrupt(const remove_on_interrupt&) = delete;
  remove_on_interrupt& operator=(const remove_on_interrupt&) = delete;

 private:
  int slot_;
};

// Removes the file of every guard now alive, for an end that runs no
// destructors (the fatal end). Safe in a signal handler.
void remove_guarded_files();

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
