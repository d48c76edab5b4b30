#pragma once
#include <windows.h>

#include "ui/win32/dpi.h"

namespace ui::win32 {

// The windows' font: MS Sans Serif of 11 pixels (8 points) at 96 dpi; at
// other resolutions its outline twin, Microsoft Sans Serif, of the same 8
// points (the bitmap font has few sizes). The caller deletes it.
inline HFONT window_font(bool italic, UINT dpi = base_dpi) {
  return CreateFontW(-scaled(11, dpi), 0, 0, 0, FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                     dpi == base_dpi ? L"MS Sans Serif" : L"Microsoft Sans Serif");
}

}  // namespace ui::win32
