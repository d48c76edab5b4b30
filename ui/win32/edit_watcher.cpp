/*
 * Runs one waiting thread over the change notifications of a sorted, deduplicated set of folders.
 * Each signal posts `message_` to the window and re-arms that notification. The manual-reset stop
 * event is the first wait handle; stop sets it, joins the thread and resets it so that a later
 * watch can start a new thread.
 */
#include "ui/win32/edit_watcher.h"

#include <algorithm>

namespace ui::win32 {

edit_watcher::edit_watcher(HWND window, UINT message)
    : window_(window), message_(message), stop_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

edit_watcher::~edit_watcher() {
  stop();
  if (stop_event_) CloseHandle(stop_event_);
}

void edit_watcher::stop() {
  if (!thread_.joinable()) return;
  SetEvent(stop_event_);
  thread_.join();
  ResetEvent(stop_event_);
}

void edit_watcher::watch(std::vector<std::wstring> folders) {
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  // One wait takes at most 64 handles, the stop event among them.
  if (folders.size() > MAXIMUM_WAIT_OBJECTS - 1) folders.resize(MAXIMUM_WAIT_OBJECTS - 1);
  // An unchanged set with a running thread keeps the current watch instead of restarting it.
  if (folders == folders_ && thread_.joinable()) return;
  stop();
  folders_ = std::move(folders);
  std::vector<HANDLE> changes;
  for (const std::wstring& folder : folders_) {
    const HANDLE change = FindFirstChangeNotificationW(
        folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change != INVALID_HANDLE_VALUE) changes.push_back(change);
  }
  if (changes.empty() || !stop_event_) return;
  // The thread takes its own copy of the handles and closes all of them when it ends.
  thread_ = std::thread([this, changes] { run(changes); });
}

void edit_watcher::run(std::vector<HANDLE> changes) {
  std::vector<HANDLE> waits{stop_event_};
  waits.insert(waits.end(), changes.begin(), changes.end());
  for (;;) {
    const DWORD signalled = WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, INFINITE);
    if (signalled <= WAIT_OBJECT_0 || signalled >= WAIT_OBJECT_0 + waits.size()) break;  // stopped, or failed
    PostMessageW(window_, message_, 0, 0);
    // The signalled handle's index is the wait result less WAIT_OBJECT_0. A notification that
    // cannot be re-armed ends the whole watch.
    if (!FindNextChangeNotification(waits[signalled - WAIT_OBJECT_0])) break;
  }
  for (const HANDLE change : changes) FindCloseChangeNotification(change);
}

}  // namespace ui::win32
