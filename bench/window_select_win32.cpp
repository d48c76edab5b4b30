// Opens an archive in the native Windows window, then answers what a user
// does to the list's selection, each as the window's messages: a click on a
// row, Down, End, twenty PgUp, Shift+click over (almost) every row, Ctrl+A,
// the context menu's enabling and the selected rows that a command on them
// reads, a click that leaves one row of a million selected, and finds that
// select every tenth and every other row. Prints how
// long each took until the list was painted. bench/select_win32.sh runs it.
//   window_select_win32 ARCHIVE
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "commands/entry_find.h"
#include "platform/files.h"
#include "platform/win32/command_line.h"
#include "ui/win32/Unit1.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Delivers what is waiting (paint messages included) without blocking.
void pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Shift and Ctrl as the list reads them while it handles a key.
void hold(bool shift, bool control) {
  BYTE keys[256]{};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  keys[VK_CONTROL] = control ? 0x80 : 0;
  SetKeyboardState(keys);
}

void key(HWND list, WPARAM code, bool shift = false, bool control = false) {
  hold(shift, control);
  PostMessageW(list, WM_KEYDOWN, code, 1);
  PostMessageW(list, WM_KEYUP, code, 0xC0000001);
  pump();
  hold(false, false);
}

void click(HWND list, int row, bool shift = false) {
  RECT place{};
  ListView_GetItemRect(list, row, &place, LVIR_BOUNDS);
  const LPARAM at = MAKELPARAM(place.left + 60, (place.top + place.bottom) / 2);
  const WPARAM with = shift ? MK_SHIFT : 0;
  hold(shift, false);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | with, at);
  PostMessageW(list, WM_LBUTTONUP, with, at);
  pump();
  hold(false, false);
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = platform::command_line_arguments();
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: window_select_win32 ARCHIVE\n");
    return 2;
  }
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  TForm1 form(platform::system_files());
  KillTimer(form.handle(), TForm1::Timer1);  // no splash in a measurement
  form.show();
  pump();
  form.open_archive(arguments[1]);
  UpdateWindow(form.ListBox);
  pump();
  HWND list = form.ListBox;
  auto& rows = form.list();

  const auto step = [&](const char* what, const std::function<void()>& action) {
    const auto start = clock_type::now();
    action();
    UpdateWindow(list);
    pump();
    const auto ms = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
    std::printf("%-44s %9.1f ms  (selected %zu, focus %lld)\n", what, ms, rows.selected_count(),
                rows.item_index() ? static_cast<long long>(*rows.item_index()) : -1LL);
    std::fflush(stdout);
  };

  std::printf("rows %zu\n", rows.row_count());
  step("click on a row", [&] { click(list, 3); });
  step("Down", [&] { key(list, VK_DOWN); });
  step("End", [&] { key(list, VK_END); });
  step("PgUp", [&] { key(list, VK_PRIOR); });
  step("20 x PgUp", [&] {
    for (int k = 0; k < 20; ++k) key(list, VK_PRIOR);
  });
  step("Home", [&] { key(list, VK_HOME); });
  step("Shift+click at the end (every row but a few)", [&] {
    ListView_EnsureVisible(list, static_cast<int>(rows.row_count()) - 1, FALSE);  // scrolled, nothing selected
    click(list, static_cast<int>(rows.row_count()) - 5, true);
  });
  step("Shift+Up", [&] { key(list, VK_UP, true); });
  step("click on a row (a million were selected)", [&] { click(list, ListView_GetTopIndex(list) + 2); });
  step("Ctrl+A", [&] { key(list, 'A', false, true); });
  step("the menu's enabling, all selected", [&] { form.PopupMenuPopup(); });
  step("the selected rows a command reads", [&] {
    if (rows.selected_rows().size() != rows.row_count()) std::printf("wrong selection\n");
  });
  step("Ctrl+click (toggle one of all)", [&] {
    hold(false, true);
    RECT place{};
    ListView_GetItemRect(list, ListView_GetTopIndex(list) + 1, &place, LVIR_BOUNDS);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(60, (place.top + place.bottom) / 2));
    PostMessageW(list, WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(60, (place.top + place.bottom) / 2));
    pump();
    hold(false, false);
  });
  step("Down (a million were selected)", [&] { key(list, VK_DOWN); });
  // What Enter in the find box runs, but its status text.
  for (const char* pattern : {"*5.txt", "*[02468].txt"}) {
    step((std::string("  matching alone ") + pattern).c_str(),
         [&] { std::printf("%zu found\n", commands::find_rows(form.state().cat, pattern).size()); });
    step((std::string("find ") + pattern).c_str(), [&] {
      const std::vector<std::size_t> found = commands::find_rows(form.state().cat, pattern);
      rows.select_runs(commands::runs_of(found));
      if (!found.empty()) rows.show_row(found.front());
    });
  }
  step("Shift+End (every other row was selected)", [&] { key(list, VK_END, true); });
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 0);  // no taking a million entries apart
}
