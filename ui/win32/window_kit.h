#pragma once
// What every window of the native program needs of Win32, written once: its
// class registered, its messages delivered to a member function, its place
// centred, and its modal showing.
#include <windows.h>

#include <functional>

#include "ui/common/form_layout.h"

namespace ui::win32 {

// Registers a window class whose procedure is window's, once per name.
void register_class(const wchar_t* name, HBRUSH background, HICON icon = nullptr, HICON small_icon = nullptr);

// A window whose messages, from the first (WM_NCCREATE) to the last
// (WM_NCDESTROY), reach handle_message of the object that created it.
class window {
 public:
  window() = default;
  window(const window&) = delete;
  window& operator=(const window&) = delete;
  // A window still open goes with its object.
  virtual ~window();

  HWND handle() const { return window_; }

 protected:
  // Creates the window, of a class made by register_class, at `x`, `y` with
  // the outer size `width` x `height`.
  void create(DWORD ex_style, const wchar_t* class_name, const wchar_t* caption, DWORD style, int x, int y, int width,
              int height, HWND owner);
  virtual LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) = 0;
  LRESULT default_handling(UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(window_, message, wparam, lparam);
  }

  HWND window_ = nullptr;

 private:
  friend LRESULT CALLBACK window_procedure(HWND, UINT, WPARAM, LPARAM);
};

// Answers WM_PAINT: `paint` draws on the window's device context.
LRESULT paint_window(HWND window, const std::function<void(HDC)>& paint);

// Moves a window (its size kept) to the middle of `over`, or of the screen's
// work area when there is none, and keeps it inside the work area.
void centre(HWND window, HWND over = nullptr);

// Shows `window` modally over `owner` (disabled meanwhile) with the focus on
// `focus`, and delivers messages until done() says so; `filter` sees each
// message first and returns true when it used it up. A quit message ends the
// showing and is posted again for the loop outside. Afterwards the window is
// hidden and the owner enabled and active again.
void run_modal(HWND owner, HWND window, HWND focus, const std::function<bool()>& done,
               const std::function<bool(MSG&)>& filter = {});

// A place of the tables as Win32 takes it.
inline RECT win32_rect(const common::rect& place) { return {place.left, place.top, place.right(), place.bottom()}; }

}  // namespace ui::win32
