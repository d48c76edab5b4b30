#pragma once
// Watches the folders of the files being edited in their own programs, on a
// thread of its own, and posts a message to the window at each change there
// (a write, a new name: an editor that saves by renaming makes a new file).
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace ui::win32 {

class edit_watcher {
 public:
  edit_watcher(HWND window, UINT message);
  ~edit_watcher();
  edit_watcher(const edit_watcher&) = delete;
  edit_watcher& operator=(const edit_watcher&) = delete;

  // Watches these native folders from now on; none stops the watch.
  void watch(std::vector<std::wstring> folders);

 private:
  void stop();
  void run(std::vector<HANDLE> changes);

  HWND window_;
  UINT message_;
  HANDLE stop_event_;
  std::vector<std::wstring> folders_;
  std::thread thread_;
};

}  // namespace ui::win32
