#include "ui/win32/Unit2.h"

#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/splash_texts.h"
#include "ui/win32/window_font.h"

TForm_Splash* Form_Splash = nullptr;

namespace {

constexpr wchar_t class_name[] = L"TForm_Splash";
constexpr UINT_PTR ticker_timer = 1;
constexpr COLORREF navy = RGB(0, 0, 128);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF silver = RGB(192, 192, 192);

void register_class() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW type{};
  type.cbSize = sizeof type;
  type.lpfnWndProc = DefWindowProcW;  // replaced per window once it exists
  type.hInstance = GetModuleHandleW(nullptr);
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = class_name;
  RegisterClassExW(&type);
  registered = true;
}

// Text with a silver shadow two pixels down and to the right.
void draw_shadowed(HDC dc, const std::wstring& text, RECT place, UINT format, COLORREF colour) {
  RECT shadow = place;
  OffsetRect(&shadow, 2, 2);
  SetTextColor(dc, silver);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
}

bool contains(const RECT& rect, POINT at) { return PtInRect(&rect, at) != FALSE; }

// The notice's lines: each paragraph word-wrapped to `width`. A word wider
// than the width stands on a line of its own.
std::vector<std::wstring> wrapped_lines(HDC dc, const std::wstring& text, int width) {
  std::vector<std::wstring> lines;
  const auto fits = [&](const std::wstring& line) {
    SIZE size{};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    return size.cx <= width;
  };
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\n', start);
    const std::wstring paragraph = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    std::wstring line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      const std::size_t blank = paragraph.find(L' ', at);
      const std::size_t word_end = blank == std::wstring::npos ? paragraph.size() : blank;
      const std::wstring word = paragraph.substr(at, word_end - at);
      const std::wstring longer = line.empty() ? word : line + L' ' + word;
      if (!line.empty() && !fits(longer)) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      at = word_end + 1;
    }
    lines.push_back(line);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  if (!text.empty() && text.back() == L'\n') lines.pop_back();  // a closing line break ends the last line
  return lines;
}

// The notice, each line centred, on the line pitch the window was designed
// with (text height 13 at 96 dpi), whatever the font's own height: the
// version label and the ticker lie in the room that it leaves.
void draw_notice(HDC dc, const std::wstring& text, const RECT& place, COLORREF colour) {
  constexpr int line_pitch = 13;
  RECT line_place{place.left, place.top, place.right, place.top + line_pitch};
  for (const std::wstring& line : wrapped_lines(dc, text, place.right - place.left)) {
    if (line_place.top >= place.bottom) break;
    draw_shadowed(dc, line, line_place, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, colour);
    OffsetRect(&line_place, 0, line_pitch);
  }
}

}  // namespace

TForm_Splash::TForm_Splash(HWND owner, int picture)
    : owner_(owner),
      notice_(platform::widen(ui::splash_notice)),
      thanks_(platform::widen(ui::splash_thanks)),
      version_(platform::widen(ui::version_label)) {
  register_class();
  picture_ = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture), IMAGE_BITMAP, 0,
                                             0, LR_CREATEDIBSECTION));
  font_ = win32_ui::window_font(false);
  // No border, no title bar; the window is as large as its picture.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, class_name, L"Form_Splash", WS_POPUP, 0, 0, Image1.right, Image1.bottom,
                            owner, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm_Splash::window_proc));

  HDC dc = GetDC(window_);
  const HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32W(dc, thanks_.c_str(), static_cast<int>(thanks_.size()), &size);
  thanks_width_ = size.cx;
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  step_ = ui::ticker_steps;  // out of sight until shown
}

TForm_Splash::~TForm_Splash() {
  if (window_) DestroyWindow(window_);
  if (picture_) DeleteObject(picture_);
  if (font_) DeleteObject(font_);
}

void TForm_Splash::show_modal() {
  // Centred on the screen (its work area), above the main window.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int left = work.left + (work.right - work.left - Image1.right) / 2;
  const int top = work.top + (work.bottom - work.top - Image1.bottom) / 2;
  SetWindowPos(window_, HWND_TOP, left, top, 0, 0, SWP_NOSIZE);
  FormShow();
  const bool owner_enabled = owner_ && IsWindowEnabled(owner_);
  if (owner_enabled) EnableWindow(owner_, FALSE);
  showing_ = true;
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(window_);
  MSG message{};
  while (showing_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // the loop outside ends too
      showing_ = false;
      break;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (owner_enabled) EnableWindow(owner_, TRUE);  // before hiding, so that the owner takes the focus back
  ShowWindow(window_, SW_HIDE);
  if (owner_) SetActiveWindow(owner_);
}

void TForm_Splash::FormShow() {
  // Every showing runs the ticker once from the right edge.
  step_ = 0;
  ticking_ = true;
  SetTimer(window_, ticker_timer, ui::ticker_step_ms, nullptr);
  InvalidateRect(window_, nullptr, FALSE);
}

void TForm_Splash::Image1Click() { close(); }

void TForm_Splash::Label1Click() { close(); }

void TForm_Splash::close() {
  KillTimer(window_, ticker_timer);
  ticking_ = false;
  showing_ = false;
  PostMessageW(window_, WM_NULL, 0, 0);  // wakes the modal loop
}

RECT TForm_Splash::ticker_text_rect() const {
  const int width = LMDScrollText1.right - LMDScrollText1.left;
  const int left = LMDScrollText1.left + ui::ticker_text_left(width, thanks_width_, step_);
  return RECT{left, LMDScrollText1.top, left + thanks_width_ + 4, LMDScrollText1.bottom - 2};
}

void TForm_Splash::advance_ticker() {
  if (++step_ >= ui::ticker_steps) {
    step_ = ui::ticker_steps;
    KillTimer(window_, ticker_timer);
    ticking_ = false;
  }
  RECT area = LMDScrollText1;
  area.right += 2;
  area.bottom += 2;
  InvalidateRect(window_, &area, FALSE);
}

void TForm_Splash::paint(HDC target) {
  // Drawn off screen first, so that the moving ticker does not flicker.
  HDC dc = CreateCompatibleDC(target);
  HBITMAP canvas = CreateCompatibleBitmap(target, Image1.right, Image1.bottom);
  const HGDIOBJ old_canvas = SelectObject(dc, canvas);
  if (picture_) {
    HDC source = CreateCompatibleDC(target);
    const HGDIOBJ old_picture = SelectObject(source, picture_);
    BitBlt(dc, 0, 0, Image1.right, Image1.bottom, source, 0, 0, SRCCOPY);
    SelectObject(source, old_picture);
    DeleteDC(source);
  } else {
    FillRect(dc, &Image1, GetSysColorBrush(COLOR_BTNFACE));
  }
  const HGDIOBJ old_font = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  draw_notice(dc, notice_, Label1, navy);
  if (step_ < ui::ticker_steps) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, LMDScrollText1.left, LMDScrollText1.top, LMDScrollText1.right, LMDScrollText1.bottom);
    draw_shadowed(dc, thanks_, ticker_text_rect(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, black);
    RestoreDC(dc, saved);
  }
  draw_shadowed(dc, version_, LMDLabel1, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, black);
  SelectObject(dc, old_font);
  BitBlt(target, 0, 0, Image1.right, Image1.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old_canvas);
  DeleteObject(canvas);
  DeleteDC(dc);
}

LRESULT CALLBACK TForm_Splash::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<TForm_Splash*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  return self->handle(message, wparam, lparam);
}

LRESULT TForm_Splash::handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window_, &ps);
      paint(dc);
      EndPaint(window_, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // the picture covers everything
    case WM_TIMER:
      if (wparam == ticker_timer && ticking_) advance_ticker();
      return 0;
    case WM_LBUTTONDOWN: {
      // Front to back: the version label and the notice close it as
      // "Label1Click", the picture as "Image1Click"; the ticker lies over
      // the notice and has no click of its own.
      const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
      if (contains(LMDLabel1, at))
        Label1Click();
      else if (contains(LMDScrollText1, at))
        break;
      else if (contains(Label1, at))
        Label1Click();
      else
        Image1Click();
      return 0;
    }
    case WM_CLOSE: close(); return 0;  // Alt+F4 hides it like a click
    default: break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}
