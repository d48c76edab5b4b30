#include "platform/interrupts.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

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
  // Files are made with FILE_SHARE_DELETE: one still open goes once the process ends.
  for (slot& s : slots)
    if (s.armed.load()) ::DeleteFileW(s.path);
  // The code the system's own handler ends an interrupted program with.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

// From the start, so that every interrupt ends the program the same way
// (Wine ends a program that has no handler of its own with status 0).
const bool installed_at_start = ::SetConsoleCtrlHandler(remove_then_end, TRUE) != 0;

}  // namespace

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
