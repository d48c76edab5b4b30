#pragma once
// MessageBoxW, widened where its caption would not fit its title bar: the
// system sizes a message box for its text and buttons only, so a short text
// under "Qel Stowix" cut the caption. The box is widened about its centre
// and its buttons stay centred.
#include <windows.h>

namespace ui::win32 {

int caption_fitting_message_box(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

}  // namespace ui::win32
