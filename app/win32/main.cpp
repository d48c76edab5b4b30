// Stowix.exe: the window program of Qel Stowix for Windows.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/win32/command_line.h"
#include "platform/win32/wide_text.h"
#include "ui/common/window_rules.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/resource_ids.h"

namespace {

void show_start_error(const std::string& text) {
  MessageBoxW(nullptr, platform::widen(text).c_str(), platform::widen(ui::common::app_title).c_str(),
              MB_OK | MB_ICONERROR);
}

// The fatal messages: a plain box with the program's title and OK, above
// the program's windows.
void show_fatal(std::string_view message) {
  if (Form1) return Form1->show_fatal_box(message);
  MessageBoxW(nullptr, platform::widen(message).c_str(), platform::widen(ui::common::app_title).c_str(),
              MB_OK | MB_TASKMODAL);
}

int run() {
  TForm1 form(platform::system_files());
  Form1 = &form;
  TForm_Splash splash(form.handle(), STOWIX_SPLASH_PICTURE);
  Form_Splash = &splash;
  form.set_splash(&splash);
  form.show();
  // An archive named on the command line is opened as if chosen with "Open...".
  const std::vector<std::string> arguments = platform::command_line_arguments();
  if (arguments.size() > 1) form.open_archive(arguments[1]);

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (form.pre_translate(message)) continue;
    if (IsWindow(form.handle()) && IsDialogMessageW(form.handle(), &message)) continue;  // Tab between components
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  Form_Splash = nullptr;
  Form1 = nullptr;
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                                        ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);  // the folder chooser
  OleInitialize(nullptr);  // rows dragged out as files
  platform::set_fatal_display(show_fatal);
  try {
    return run();
  } catch (const std::exception& error) {
    show_start_error(error.what());
  } catch (...) {
    show_start_error(std::string());
  }
  return 0;
}
