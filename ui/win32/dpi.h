#pragma once
// The windows declare themselves aware of each monitor's resolution: what
// the tables give in pixels at 96 dpi is scaled here to the dots per inch
// of the monitor a window is on.
#include <windows.h>

namespace ui::win32 {

inline constexpr UINT base_dpi = 96;

// The dots per inch of the monitor that `window` is on (of the primary
// screen for no window, or where the system cannot tell per monitor).
UINT dpi_of(HWND window);

// A length of the tables (pixels at 96 dpi) at `dpi`.
inline int scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), base_dpi); }
// A length at `dpi` as the tables measure it.
inline int unscaled(int pixels, UINT dpi) { return MulDiv(pixels, base_dpi, static_cast<int>(dpi)); }

// AdjustWindowRectEx for a window at `dpi`: its frame grows with the resolution.
void adjust_frame(RECT& rect, DWORD style, DWORD ex_style, UINT dpi);

}  // namespace ui::win32
