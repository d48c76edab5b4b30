#include "ui/win32/Unit2.h"

#include <functional>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/win32/window_font.h"

TForm_Splash* Form_Splash = nullptr;

namespace common = ui::common;

namespace {

constexpr wchar_t class_name[] = L"TForm_Splash";
constexpr UINT_PTR ticker_timer = 1;

COLORREF win32_colour(common::colour ink) { return RGB(ink.red, ink.green, ink.blue); }

const RECT picture_place = ui::win32::win32_rect(common::splash_part(common::splash_kind::picture).place);
const RECT ticker_place = ui::win32::win32_rect(common::splash_part(common::splash_kind::ticker).place);

// Text with the splash's shadow, down and to the right.
void draw_shadowed(HDC dc, const std::wstring& text, RECT place, UINT format, COLORREF colour) {
  RECT shadow = place;
  OffsetRect(&shadow, common::shadow_depth, common::shadow_depth);
  SetTextColor(dc, win32_colour(common::shadow_colour));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
}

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

TForm_Splash::TForm_Splash(HWND owner, int picture) : owner_(owner) {
  ui::win32::register_class(class_name, GetSysColorBrush(COLOR_BTNFACE));
  picture_ = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(picture), IMAGE_BITMAP, 0,
                                             0, LR_CREATEDIBSECTION));
  dpi_ = ui::win32::dpi_of(owner);
  // The text is drawn at 96 dpi and scaled with the rest: an outline font scales.
  font_ = dpi_ == ui::win32::base_dpi
              ? ui::win32::window_font(false)
              : CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                            CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
  // No border, no title bar; the window is as large as its picture.
  create(WS_EX_TOOLWINDOW, class_name, platform::widen(common::splash_caption).c_str(), WS_POPUP, 0, 0,
         ui::win32::scaled(common::splash_area.width, dpi_), ui::win32::scaled(common::splash_area.height, dpi_), owner);

  const std::wstring thanks = platform::widen(common::splash_part(common::splash_kind::ticker).text);
  HDC dc = GetDC(window_);
  const HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32W(dc, thanks.c_str(), static_cast<int>(thanks.size()), &size);
  thanks_width_ = size.cx;
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  step_ = common::ticker_steps;  // out of sight until shown
}

TForm_Splash::~TForm_Splash() {
  if (window_) DestroyWindow(window_);
  if (picture_) DeleteObject(picture_);
  if (font_) DeleteObject(font_);
}

void TForm_Splash::show_modal() {
  ui::win32::centre(window_);  // on the screen, above the main window
  FormShow();
  showing_ = true;
  ui::win32::run_modal(owner_, window_, window_, [this] { return !showing_; });
  showing_ = false;
}

void TForm_Splash::restart_ticker() {
  step_ = 0;
  ticking_ = true;
  SetTimer(window_, ticker_timer, common::ticker_step_ms, nullptr);
  InvalidateRect(window_, nullptr, FALSE);
}

void TForm_Splash::close_splash() {
  KillTimer(window_, ticker_timer);
  ticking_ = false;
  showing_ = false;
  PostMessageW(window_, WM_NULL, 0, 0);  // wakes the modal loop
}

RECT TForm_Splash::ticker_text_rect() const {
  const int width = ticker_place.right - ticker_place.left;
  const int left = ticker_place.left + common::ticker_text_left(width, thanks_width_, step_);
  return RECT{left, ticker_place.top, left + thanks_width_ + 4, ticker_place.bottom - common::shadow_depth};
}

RECT TForm_Splash::on_screen(RECT place) const {
  using ui::win32::scaled;
  return {scaled(place.left, dpi_), scaled(place.top, dpi_), scaled(place.right, dpi_) + 1,
          scaled(place.bottom, dpi_) + 1};
}

void TForm_Splash::advance_ticker() {
  if (++step_ >= common::ticker_steps) {
    step_ = common::ticker_steps;
    KillTimer(window_, ticker_timer);
    ticking_ = false;
  }
  RECT area = ticker_place;
  area.right += common::shadow_depth;
  area.bottom += common::shadow_depth;
  area = on_screen(area);
  InvalidateRect(window_, &area, FALSE);
}

void TForm_Splash::paint(HDC target) {
  // Drawn off screen first, so that the moving ticker does not flicker.
  const int width = ui::win32::scaled(picture_place.right, dpi_);
  const int height = ui::win32::scaled(picture_place.bottom, dpi_);
  HDC dc = CreateCompatibleDC(target);
  HBITMAP canvas = CreateCompatibleBitmap(target, width, height);
  const HGDIOBJ old_canvas = SelectObject(dc, canvas);
  const HGDIOBJ old_font = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  // Everything after the picture is drawn in the table's pixels, scaled.
  const float scale = static_cast<float>(dpi_) / ui::win32::base_dpi;
  const XFORM to_screen{scale, 0, 0, scale, 0, 0};
  SetGraphicsMode(dc, GM_ADVANCED);
  for (const common::splash_component& component : common::splash_components) {
    const RECT place = ui::win32::win32_rect(component.place);
    const std::wstring text = component.text ? platform::widen(component.text) : std::wstring();
    const COLORREF ink = win32_colour(component.ink);
    switch (component.kind) {
      case common::splash_kind::picture:
        if (picture_) {
          HDC source = CreateCompatibleDC(target);
          const HGDIOBJ old_picture = SelectObject(source, picture_);
          BITMAP size{};
          GetObjectW(picture_, sizeof size, &size);
          SetStretchBltMode(dc, HALFTONE);
          SetBrushOrgEx(dc, 0, 0, nullptr);
          const RECT shown = on_screen(place);
          StretchBlt(dc, shown.left, shown.top, width, height, source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
          SelectObject(source, old_picture);
          DeleteDC(source);
        } else {
          const RECT shown = on_screen(place);
          FillRect(dc, &shown, GetSysColorBrush(COLOR_BTNFACE));
        }
        SetWorldTransform(dc, &to_screen);
        break;
      case common::splash_kind::notice: draw_notice(dc, text, place, ink); break;
      case common::splash_kind::ticker:
        if (step_ < common::ticker_steps) {
          const int saved = SaveDC(dc);
          IntersectClipRect(dc, place.left, place.top, place.right, place.bottom);
          draw_shadowed(dc, text, ticker_text_rect(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
          RestoreDC(dc, saved);
        }
        break;
      case common::splash_kind::version:
        draw_shadowed(dc, text, place, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
        break;
    }
  }
  ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
  SelectObject(dc, old_font);
  BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, old_canvas);
  DeleteObject(canvas);
  DeleteDC(dc);
}

LRESULT TForm_Splash::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: return ui::win32::paint_window(window_, [this](HDC dc) { paint(dc); });
    case WM_ERASEBKGND: return 1;  // the picture covers everything
    case WM_TIMER:
      if (wparam == ticker_timer && ticking_) advance_ticker();
      return 0;
    case WM_LBUTTONDOWN: {
      // The front-most component takes the click: the version label and the
      // notice close the window as "Label1Click", the picture as
      // "Image1Click"; the ticker lies over the notice and has no click.
      const auto* hit = common::splash_component_at(ui::win32::unscaled(static_cast<short>(LOWORD(lparam)), dpi_),
                                                    ui::win32::unscaled(static_cast<short>(HIWORD(lparam)), dpi_));
      if (hit && hit->click) std::invoke(hit->click, static_cast<common::splash_form&>(*this));
      return 0;
    }
    case WM_KEYDOWN:  // Escape and Enter close it, as they close a dialog
      if (wparam == VK_ESCAPE || wparam == VK_RETURN) {
        close_splash();
        return 0;
      }
      break;
    case WM_CLOSE: close_splash(); return 0;  // Alt+F4 hides it like a click
    default: break;
  }
  return default_handling(message, wparam, lparam);
}
