#pragma once
// A question whose details (the save's pending replacements) would not fit
// a message box: the question's text as it is, its buttons, and a "Show
// Details..." button that opens a scrolling, read-only area with the
// details under them; the box stays within the screen's work area.
#include <windows.h>

#include "platform/window_seams.h"

namespace ui::win32 {

platform::answer ask_with_details(HWND owner, HFONT font, const platform::question& q);

}  // namespace ui::win32
