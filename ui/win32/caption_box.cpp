/*
 * Shows a message box through a CBT hook on this thread. When the thread creates its first window
 * of the dialog class, the hook removes itself and subclasses that window. The subclass lets the
 * box lay itself out in WM_INITDIALOG, then measures the caption in the system caption font at the
 * box's dpi. If the ui/common rule asks for more width, the box is widened about its centre and
 * its buttons are shifted by half the growth.
 */
#include "ui/win32/caption_box.h"

#include <commctrl.h>

#include <string>

#include "ui/common/window_rules.h"
#include "ui/win32/dpi.h"

namespace ui::win32 {

namespace {

// The hook of the one box this thread is about to show.
thread_local HHOOK box_hook = nullptr;

int caption_width(HWND box, UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  // The system caption font height is rescaled from the system dpi to the box's dpi: -12 at 96
  // becomes MulDiv(-12, 144, 96) = -18 on a 144 dpi monitor.
  metrics.lfCaptionFont.lfHeight = MulDiv(metrics.lfCaptionFont.lfHeight, static_cast<int>(dpi), dpi_of(nullptr));
  const HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  const int length = GetWindowTextLengthW(box);
  // One extra character gives GetWindowTextW room for its terminator; only `length` characters are
  // measured.
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(box, caption.data(), length + 1);
  HDC dc = GetDC(box);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), length, &size);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  DeleteObject(font);
  return size.cx;
}

void widen_for_caption(HWND box) {
  const UINT dpi = dpi_of(box);
  RECT frame{};
  GetWindowRect(box, &frame);
  // The measured pixels go to the shared rule in 96 dpi units, and its answer is scaled back to
  // the box's pixels.
  const int least = scaled(common::box_width_for_caption(unscaled(caption_width(box, dpi), dpi)), dpi);
  const int grow = least - (frame.right - frame.left);
  if (grow <= 0) return;
  // Moving the left edge by half the growth keeps the centre: a 300 pixel box needing 360 grows by
  // 60 and its left edge moves 30 to the left.
  SetWindowPos(box, nullptr, frame.left - grow / 2, frame.top, least, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The buttons stand centred under the text: they move by half the growth.
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t kind[16] = {};
    GetClassNameW(child, kind, 16);
    if (lstrcmpiW(kind, L"Button") != 0) continue;
    RECT place{};
    GetWindowRect(child, &place);
    // Button places come back in screen coordinates, but SetWindowPos on a child takes the box's
    // client coordinates.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
    SetWindowPos(child, nullptr, place.left + grow / 2, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The box lays itself out in WM_INITDIALOG: it is widened once that is done.
LRESULT CALLBACK box_proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id, DWORD_PTR) {
  if (message == WM_INITDIALOG) {
    // The default procedure runs first so that the box's own layout is finished before it is
    // widened; the subclass is then removed, so only this one message is handled.
    const LRESULT result = DefSubclassProc(box, message, wparam, lparam);
    RemoveWindowSubclass(box, box_proc, id);
    widen_for_caption(box);
    return result;
  }
  // A box destroyed without WM_INITDIALOG still drops its subclass here.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, box_proc, id);
  return DefSubclassProc(box, message, wparam, lparam);
}

LRESULT CALLBACK on_box_event(int code, WPARAM wparam, LPARAM lparam) {
  // The hook is copied first because box_hook is cleared below, but CallNextHookEx still needs it.
  const HHOOK hook = box_hook;
  if (code == HCBT_CREATEWND) {
    const auto box = reinterpret_cast<HWND>(wparam);
    wchar_t kind[16] = {};
    GetClassNameW(box, kind, 16);
    // The first dialog-class window created after hooking is taken as the message box; unhooking
    // at once keeps later windows out of it.
    if (lstrcmpW(kind, L"#32770") == 0) {
      UnhookWindowsHookEx(hook);
      box_hook = nullptr;
      SetWindowSubclass(box, box_proc, 1, 0);
    }
  }
  return CallNextHookEx(hook, code, wparam, lparam);
}

}  // namespace

int caption_fitting_message_box(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  // A hook already set on this thread is not replaced.
  if (!box_hook) box_hook = SetWindowsHookExW(WH_CBT, on_box_event, nullptr, GetCurrentThreadId());
  const int result = MessageBoxW(owner, text, caption, type);
  // When the hook caught the box it has already cleared box_hook. Otherwise it is removed here, so
  // that it cannot catch a later dialog.
  if (box_hook) {  // the box never became active
    UnhookWindowsHookEx(box_hook);
    box_hook = nullptr;
  }
  return result;
}

}  // namespace ui::win32
