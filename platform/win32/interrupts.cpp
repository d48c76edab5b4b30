#include "platform/interrupts.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/win32/guarded_files.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

// Fixed storage: the handler (a thread of its own) reads only memory that no
// allocation moves.
constexpr std::size_t longest_path = 4096;
struct slot {
  std::atomic<bool> armed{false};
  wchar_t path[longest_path] = {};
};
constexpr int slot_count = 32;
std::array<slot, slot_count> slots;
std::mutex claiming;

// Deferral: the handler waits until no thread is between making a file and
// guarding it.
std::mutex deferral;
std::condition_variable deferral_ended;
int deferring = 0;

void remove_armed() {
  // Files are made with FILE_SHARE_DELETE: one still open goes once the process ends.
  for (slot& s : slots)
    if (s.armed.load()) ::DeleteFileW(s.path);
}

// abort() (an uncaught exception) raises SIGABRT, then ends the process.
extern "C" void remove_on_abort(int) { remove_armed(); }

BOOL WINAPI remove_then_end(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  std::unique_lock<std::mutex> wait(deferral);
  deferral_ended.wait(wait, [] { return deferring == 0; });
  remove_armed();
  // The code the system's own handler ends an interrupted program with.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

bool install() {
  // exit() from deep inside a command skips the destructors that would
  // have removed the files.
  std::atexit(remove_armed);
  std::signal(SIGABRT, remove_on_abort);
  return ::SetConsoleCtrlHandler(remove_then_end, TRUE) != 0;
}

// From the start, so that every interrupt ends the program the same way
// (Wine ends a program that has no handler of its own with status 0).
const bool installed_at_start = install();

}  // namespace

bool guarded(const std::wstring& path) {
  for (const slot& s : slots)
    if (s.armed.load() && path == s.path) return true;
  return false;
}

remove_on_interrupt::remove_on_interrupt(files& fs, const std::string& path) : slot_(-1) {
  const std::wstring native = system_path(fs.native_path(path));
  if (native.size() >= longest_path) return;
  const std::lock_guard<std::mutex> lock(claiming);
  for (int k = 0; k < slot_count; ++k) {
    if (slots[k].armed.load()) continue;
    std::memcpy(slots[k].path, native.c_str(), (native.size() + 1) * sizeof(wchar_t));
    slots[k].armed.store(true);
    slot_ = k;
    return;
  }
}

remove_on_interrupt::~remove_on_interrupt() {
  if (slot_ >= 0) slots[slot_].armed.store(false);
}

void remove_guarded_files() { remove_armed(); }

interrupts_deferred::interrupts_deferred() : saved_{} {
  const std::lock_guard<std::mutex> lock(deferral);
  ++deferring;
}

interrupts_deferred::~interrupts_deferred() {
  {
    const std::lock_guard<std::mutex> lock(deferral);
    --deferring;
  }
  deferral_ended.notify_all();
}

}  // namespace platform
