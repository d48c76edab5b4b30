#pragma once
#include <windows.h>

namespace ui::win32 {

// The windows' font: MS Sans Serif of 11 pixels (8 points at 96 dpi). The
// caller deletes it.
inline HFONT window_font(bool italic) {
  return CreateFontW(-11, 0, 0, 0, FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

}  // namespace ui::win32
