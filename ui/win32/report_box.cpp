/*
 * Shows a text report in a modal box with two columns. common::report_lines splits the text into
 * lines, and a split line has a label and a value. lay_out widens each line, gets the column
 * widths from common, and stacks the lines from the top margin, each as tall as its taller wrapped
 * part. The constructor sizes the client area to the laid-out text and a centred OK button. paint
 * draws from the same rectangles. While the box runs, Ctrl+C puts the whole original text on the
 * clipboard.
 */
#include "ui/win32/report_box.h"

#include <algorithm>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/common/report_lines.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_kit.h"

namespace ui::win32 {

namespace {

constexpr wchar_t class_name[] = L"Stowix_report_box";
// The text 4 pixels from the left and 8 from the top (at 96 dpi), as the
// program's styled message boxes always had it.
struct box_metrics {
  explicit box_metrics(UINT dpi)
      : margin(scaled(4, dpi)), top_margin(scaled(8, dpi)), button_width(scaled(75, dpi)),
        button_height(scaled(23, dpi)), gap(scaled(10, dpi)) {}
  int margin, top_margin, button_width, button_height, gap;
};
constexpr UINT text_format = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

// A report line in wide text. It has its vertical place in client coordinates and its height, both
// set by lay_out.
struct laid_line {
  std::wstring label;
  std::wstring value;
  // True when the label and value go in separate columns; otherwise the label alone spans the
  // whole text width and the value is not drawn.
  bool split = false;
  int top = 0;
  int height = 0;
};

int width_of(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Height of the text once wrapped at the given width, measured with the same flags paint uses.
int height_of(HDC dc, const std::wstring& text, int width) {
  RECT area{0, 0, width, 0};
  const std::wstring shown = text.empty() ? L" " : text;  // an empty line keeps its height
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area, text_format | DT_CALCRECT);
  return area.bottom - area.top;
}

class report_window : public window {
 public:
  report_window(HWND owner, HFONT font, const std::string& caption, const std::string& text);
  void run();

 private:
  // Columns and heights for a box whose text is at most `room` wide.
  void lay_out(HDC dc, const std::vector<common::report_line>& report, int room);
  void paint(HDC dc);
  void copy_to_clipboard();
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) override;

  HWND owner_;
  box_metrics m_;
  HWND ok_ = nullptr;
  HFONT font_;
  std::wstring text_;
  std::vector<laid_line> lines_;
  int label_width_ = 0;  // the label column, to the next tab stop after the widest label
  int text_width_ = 0;
  bool done_ = false;
};

report_window::report_window(HWND owner, HFONT font, const std::string& caption, const std::string& text)
    : owner_(owner), m_(dpi_of(owner)), font_(font), text_(platform::widen(text)) {
  register_class(class_name, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  create(ex_style, class_name, platform::widen(caption).c_str(), style, 0, 0, 100, 100, owner);

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  HDC dc = GetDC(window_);
  const HGDIOBJ old = SelectObject(dc, font_);
  // Measuring needs the box's font selected, since the widths and heights depend on it; the DC
  // gets its old object back afterwards.
  lay_out(dc, common::report_lines(text), work.right - work.left - scaled(64, dpi_of(owner)) - 2 * m_.margin);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);

  // An empty report puts the button just under the top margin.
  const int text_bottom = lines_.empty() ? m_.top_margin : lines_.back().top + lines_.back().height;
  const int client_width = text_width_ + 2 * m_.margin + 4;  // a little room on the right
  // Text, then a gap, the button, and a gap below it.
  const int client_height = text_bottom + m_.gap + m_.button_height + m_.gap;
  // Centred horizontally: at client width 400 with 75-pixel buttons it starts at x=162.
  ok_ = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                        (client_width - m_.button_width) / 2, text_bottom + m_.gap, m_.button_width, m_.button_height, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(ok_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

  RECT frame{0, 0, client_width, client_height};
  adjust_frame(frame, style, ex_style, dpi_of(owner));
  // The frame is sized around the client area computed above; the position is left to centre.
  SetWindowPos(window_, HWND_TOP, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE);
  centre(window_, owner);  // over its owner, kept on the screen
}

void report_window::lay_out(HDC dc, const std::vector<common::report_line>& report, int room) {
  for (const common::report_line& line : report)
    lines_.push_back({platform::widen(line.label), platform::widen(line.value), line.split, 0, 0});
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const common::report_columns columns = common::columns_of(
      report, [&](const std::string& part) { return width_of(dc, platform::widen(part)); }, metrics.tmAveCharWidth);
  label_width_ = columns.label;
  text_width_ = common::report_text_width(columns.natural, 4, room);
  int top = m_.top_margin;
  for (laid_line& line : lines_) {
    line.top = top;
    // A split line takes the taller of its label, wrapped in the label column, and its value,
    // wrapped in the rest of the text width.
    line.height = line.split ? std::max(height_of(dc, line.label, label_width_),
                                        height_of(dc, line.value, text_width_ - label_width_))
                             : height_of(dc, line.label, text_width_);
    // Lines stack directly under one another, so each line's top is the previous line's bottom.
    top += line.height;
  }
}

void report_window::paint(HDC dc) {
  const HGDIOBJ old = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  for (const laid_line& line : lines_) {
    // Uses the same widths lay_out measured with, so the wrapping here matches the heights stored.
    RECT label{m_.margin, line.top, m_.margin + (line.split ? label_width_ : text_width_), line.top + line.height};
    DrawTextW(dc, line.label.c_str(), static_cast<int>(line.label.size()), &label, text_format);
    if (!line.split) continue;
    RECT value{m_.margin + label_width_, line.top, m_.margin + text_width_, line.top + line.height};
    DrawTextW(dc, line.value.c_str(), static_cast<int>(line.value.size()), &value, text_format);
  }
  SelectObject(dc, old);
}

void report_window::copy_to_clipboard() {
  // If another window holds the clipboard, nothing is copied.
  if (!OpenClipboard(window_)) return;
  EmptyClipboard();
  // The whole text, terminator included, in bytes.
  const std::size_t bytes = (text_.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = GlobalLock(memory)) {
      std::copy_n(text_.c_str(), text_.size() + 1, static_cast<wchar_t*>(target));
      GlobalUnlock(memory);
      // Once SetClipboardData succeeds the memory belongs to the clipboard; only on failure is it
      // freed here.
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

LRESULT report_window::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: return ui::win32::paint_window(window_, [this](HDC dc) { paint(dc); });
    case WM_COMMAND:
      // There is no Cancel button, but IsDialogMessageW sends IDCANCEL for Escape, and that closes
      // the box too.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) done_ = true;
      return 0;
    case WM_CLOSE: done_ = true; return 0;
    default: return default_handling(message, wparam, lparam);
  }
}

void report_window::run() {
  run_modal(owner_, window_, ok_, [this] { return done_; }, [this](MSG& message) {
    // A high bit in GetKeyState means Ctrl is down while C is pressed. Returning true marks the
    // key as handled, as IsDialogMessageW's nonzero result does.
    if (message.message == WM_KEYDOWN && message.wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000)) {
      copy_to_clipboard();
      return true;
    }
    return IsDialogMessageW(window_, &message) != FALSE;  // Enter, Escape and Space on OK
  });
}

}  // namespace

void show_report_box(HWND owner, HFONT font, const std::string& caption, const std::string& text) {
  report_window(owner, font, caption, text).run();
}

}  // namespace ui::win32
