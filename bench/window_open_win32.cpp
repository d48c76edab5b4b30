// Opens an archive in the native Windows window and paints it, then ends;
// with --menu it then selects every row and runs the context menu's
// enabling. Prints how long each step took. bench/window_win32.sh times the
// whole process under Wine.
//   window_open_win32 ARCHIVE [--menu]
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32/command_line.h"
#include "ui/win32/Unit1.h"

namespace {

long long milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Delivers what is waiting (paint messages included) without blocking.
void pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = platform::command_line_arguments();
  const bool menu = arguments.size() == 3 && arguments[2] == "--menu";
  if (arguments.size() != 2 && !menu) {
    std::fprintf(stderr, "usage: window_open_win32 ARCHIVE [--menu]\n");
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  TForm1 form(platform::system_files());
  KillTimer(form.handle(), TForm1::Timer1);  // no splash in a measurement
  form.show();
  pump();

  auto clock = std::chrono::steady_clock::now();
  form.open_archive(arguments[1]);
  UpdateWindow(form.ListBox);  // the visible rows are painted
  pump();
  const long long open_ms = milliseconds_since(clock);
  if (!menu) {
    std::printf("rows %zu, open and paint %lld ms\n", form.state().cat.entries.size(), open_ms);
    // What is timed is the time until the rows show: the process ends here,
    // without taking the window and a million entries apart first.
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);
  }

  clock = std::chrono::steady_clock::now();
  form.list().select_all();
  UpdateWindow(form.ListBox);
  const long long select_ms = milliseconds_since(clock);
  clock = std::chrono::steady_clock::now();
  const commands::popup_menu_state state = form.PopupMenuPopup();  // what the menu runs before it opens
  const long long menu_ms = milliseconds_since(clock);
  std::printf("rows %zu, open and paint %lld ms, select all %lld ms, the menu's enabling %lld ms (remove marker %s)\n",
              form.state().cat.entries.size(), open_ms, select_ms, menu_ms, state.marked_row_selected ? "on" : "off");
  return 0;
}
