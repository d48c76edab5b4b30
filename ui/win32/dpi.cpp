/*
 * Looks up the newer per-monitor DPI functions of user32 once, on first use, and falls back to the
 * screen-wide measures when a function is absent or fails.
 */
#include "ui/win32/dpi.h"

namespace ui::win32 {

namespace {

// Functions of Windows 10 (1607 on), found at run time: the program runs on older Windows too.
template <typename Function>
Function user32_function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

UINT dpi_of(HWND window) {
  using for_window = UINT(WINAPI*)(HWND);
  static const auto get_dpi_for_window = user32_function<for_window>("GetDpiForWindow");
  if (window && get_dpi_for_window) {
    if (const UINT dpi = get_dpi_for_window(window)) return dpi;
  }
  // Without a window, without GetDpiForWindow, or when it returns zero, the screen's vertical dots
  // per inch are used, and 96 if that is not positive.
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : base_dpi;
}

void adjust_frame(RECT& rect, DWORD style, DWORD ex_style, UINT dpi) {
  using for_dpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust_for_dpi = user32_function<for_dpi>("AdjustWindowRectExForDpi");
  // When the function is missing or fails, the frame is measured at the system's own DPI, not at
  // `dpi`.
  if (adjust_for_dpi && adjust_for_dpi(&rect, style, FALSE, ex_style, dpi)) return;
  AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

}  // namespace ui::win32
