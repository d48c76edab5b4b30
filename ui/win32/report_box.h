#pragma once
// The entry report's box: the given caption, the report in two columns (a
// line's label, then its value, which wraps within its own column), as wide
// as its longest line up to the screen's width, one OK button and no icon;
// centred over its owner. Ctrl+C copies the report.
#include <windows.h>

#include <string>

namespace ui::win32 {

void show_report_box(HWND owner, HFONT font, const std::string& caption, const std::string& text);

}  // namespace ui::win32
