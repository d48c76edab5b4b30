/*
 * Ties Win32 windows to window objects and adds helpers to place and show them modally. create
 * passes the object as the creation parameter; window_procedure stores it in GWLP_USERDATA at
 * WM_NCCREATE, forwards each message to handle_message, and clears the link after WM_NCDESTROY.
 * The destructor clears the link itself before destroying, so a half-destroyed object gets no
 * messages.
 */
#include "ui/win32/window_kit.h"

#include <algorithm>
#include <set>
#include <string>

namespace ui::win32 {

LRESULT CALLBACK window_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // lpCreateParams is the `this` that create passed, so window_ is set before handle_message
    // first runs.
    auto* created = static_cast<window*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    created->window_ = handle;
  }
  auto* self = reinterpret_cast<window*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  // Messages before WM_NCCREATE, or after the link is cleared, get default handling.
  if (!self) return DefWindowProcW(handle, message, wparam, lparam);
  const LRESULT result = self->handle_message(message, wparam, lparam);
  // After the last message the link is cleared, so handle() reports null from then on.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    self->window_ = nullptr;
  }
  return result;
}

void register_class(const wchar_t* name, HBRUSH background, HICON icon, HICON small_icon) {
  static std::set<std::wstring> registered;
  // insert reports false for a name already seen, so each name is registered once per process.
  if (!registered.insert(name).second) return;
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = window_procedure;
  type.hInstance = GetModuleHandleW(nullptr);
  type.hIcon = icon;
  type.hIconSm = small_icon;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = background;
  type.lpszClassName = name;
  RegisterClassExW(&type);
}

window::~window() {
  if (!window_) return;
  // The object is gone already but for this part: no message may reach it.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void window::create(DWORD ex_style, const wchar_t* class_name, const wchar_t* caption, DWORD style, int x, int y,
                    int width, int height, HWND owner) {
  CreateWindowExW(ex_style, class_name, caption, style, x, y, width, height, owner, nullptr, GetModuleHandleW(nullptr),
                  this);
}

LRESULT paint_window(HWND window, const std::function<void(HDC)>& paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  paint(dc);
  EndPaint(window, &ps);
  return 0;
}

void centre(HWND window, HWND over) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT middle = work;
  if (over) GetWindowRect(over, &middle);
  // Example: work area 0..1000, width 400, owner 800..1200 gives (2000-400)/2 = 800, clamped to
  // 600; a window wider than the work area stays at its left edge.
  const int left = std::clamp<int>((middle.left + middle.right - width) / 2, work.left,
                                   std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>((middle.top + middle.bottom - height) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - height));
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void run_modal(HWND owner, HWND window, HWND focus, const std::function<bool()>& done,
               const std::function<bool(MSG&)>& filter) {
  // Remembered so that an owner disabled by someone else is not enabled afterwards.
  const bool owner_enabled = owner && IsWindowEnabled(owner);
  if (owner_enabled) EnableWindow(owner, FALSE);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(focus);
  MSG message{};
  while (!done()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW returns 0 for WM_QUIT and -1 on error.
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // the loop outside ends too
      break;
    }
    if (filter && filter(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (owner_enabled) EnableWindow(owner, TRUE);  // before hiding, so that the owner takes the focus back
  ShowWindow(window, SW_HIDE);
  if (owner) SetActiveWindow(owner);
}

}  // namespace ui::win32
