#include "platform/interrupts.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

// Fixed storage: the handler may only read memory that no allocation moves.
struct slot {
  std::atomic<bool> armed{false};
  char path[PATH_MAX] = {};
};
constexpr int slot_count = 32;
std::array<slot, slot_count> slots;
std::mutex claiming;

// Every signal whose default action ends the process and that may come
// while a file is written: from the user, a closed pipe, a file size or CPU
// limit, a timer, another program, or abort() (an uncaught exception).
constexpr int interrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ,
                              SIGXCPU, SIGALRM, SIGUSR1, SIGUSR2, SIGABRT};

void remove_armed() {
  for (slot& s : slots)
    if (s.armed.load()) ::unlink(s.path);
}

extern "C" void remove_then_end(int signal_number) {
  remove_armed();
  // End as the signal would have ended us, so that a shell sees why.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void install_once() {
  static const bool installed = [] {
    // exit() from deep inside a command skips the destructors that would
    // have removed the files.
    std::atexit(remove_armed);
    for (const int signal_number : interrupts) {
      struct sigaction current {};
      // An interrupt that the parent chose to ignore (nohup, a background job) stays ignored.
      if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
      struct sigaction handler {};
      handler.sa_handler = remove_then_end;
      sigemptyset(&handler.sa_mask);
      for (const int other : interrupts) sigaddset(&handler.sa_mask, other);
      handler.sa_flags = SA_RESETHAND;
      ::sigaction(signal_number, &handler, nullptr);
    }
    return true;
  }();
  (void)installed;
}

}  // namespace

remove_on_interrupt::remove_on_interrupt(files& fs, const std::string& path) : slot_(-1) {
  const std::string native = fs.native_path(path);
  if (native.size() >= PATH_MAX) return;
  install_once();
  const std::lock_guard<std::mutex> lock(claiming);
  for (int k = 0; k < slot_count; ++k) {
    if (slots[k].armed.load()) continue;
    std::memcpy(slots[k].path, native.c_str(), native.size() + 1);
    slots[k].armed.store(true);
    slot_ = k;
    return;
  }
}

remove_on_interrupt::~remove_on_interrupt() {
  if (slot_ >= 0) slots[slot_].armed.store(false);
}

void remove_guarded_files() { remove_armed(); }

}  // namespace platform

namespace platform {

static_assert(sizeof(sigset_t) <= 256, "the saved mask must fit");

interrupts_deferred::interrupts_deferred() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal_number : interrupts) sigaddset(&held, signal_number);
  ::pthread_sigmask(SIG_BLOCK, &held, reinterpret_cast<sigset_t*>(saved_));
}

interrupts_deferred::~interrupts_deferred() {
  ::pthread_sigmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(saved_), nullptr);
}

}  // namespace platform
