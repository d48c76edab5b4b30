/*
 * Builds a modal question box by hand: the text is drawn directly on the window, the answer
 * buttons sit under it, and a toggle button shows or hides a read-only edit control holding the
 * details. The constructor measures the text in the box's font, fixes the client width, lays out
 * the buttons, and works out the details' height from what the work area leaves. show_details then
 * resizes the frame and centres it again. run hands the window to run_modal, which ends when done_
 * is set; handle_message sets done_ together with answer_.
 */
#include "ui/win32/question_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "ui/common/question_layout.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_kit.h"

namespace ui::win32 {

namespace {

constexpr wchar_t class_name[] = L"Stowix_question_box";
constexpr int details_id = 100;
constexpr int toggle_id = 101;
constexpr UINT text_format = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

// The details as an edit control shows them: lines end with CR LF.
std::wstring with_crlf(const std::string& text) {
  std::wstring wide = platform::widen(text);
  std::wstring result;
  // Reserves room for about one CR per 16 characters, so that most texts fit without growing the
  // buffer.
  result.reserve(wide.size() + wide.size() / 16);
  for (const wchar_t c : wide) {
    // Each LF gets a CR in front of it: "a\nb" becomes "a\r\nb", the line break a multiline edit
    // control shows.
    if (c == L'\n') result += L'\r';
    result += c;
  }
  return result;
}

class question_window : public window {
 public:
  question_window(HWND owner, HFONT font, const platform::question& q);
  platform::answer run();

 private:
  HWND button(const wchar_t* caption, int id, int x, int y, int width, bool default_button);
  void show_details(bool shown);
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) override;

  HWND owner_;
  UINT dpi_;
  // At 96 dpi: 11, 6, 75 and 23 pixels.
  int margin = 0, gap = 0, button_width = 0, button_height = 0;
  HFONT font_;
  std::wstring text_;
  // Where WM_PAINT draws text_. It is computed once in the constructor with the same format flags,
  // so what is measured and what is drawn wrap alike.
  RECT text_place_{};
  std::vector<HWND> buttons_;
  HWND toggle_ = nullptr;
  HWND details_ = nullptr;
  int client_width_ = 0;
  // The answer buttons' row plus a margin under it. When shown, the details start at this y.
  int closed_height_ = 0;  // the client area with the details hidden
  int details_height_ = 0;
  bool shown_ = false;
  bool done_ = false;
  // Starts as cancel, so a box closed by any route not handled below still answers cancel.
  platform::answer answer_ = platform::answer::cancel;
};

question_window::question_window(HWND owner, HFONT font, const platform::question& q)
    : owner_(owner), dpi_(dpi_of(owner)), font_(font), text_(platform::widen(q.text)) {
  margin = scaled(11, dpi_);
  gap = scaled(6, dpi_);
  button_width = scaled(75, dpi_);
  button_height = scaled(23, dpi_);
  register_class(class_name, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  // Created at a placeholder 100 by 100; show_details at the end of the constructor gives it its
  // real size.
  create(ex_style, class_name, platform::widen(q.caption).c_str(), style, 0, 0, 100, 100, owner);

  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The widest client area allowed: the work area less 64 pixels scaled to the owner's dpi.
  const int room_width = work.right - work.left - scaled(64, dpi_);
  const bool yes_no = q.choices == platform::buttons::yes_no_cancel;
  const int answer_buttons = yes_no ? 3 : 2;
  // Space for the toggle (one button plus three gaps), the answer buttons, the gaps between them
  // and one gap before them. At 96 dpi that is 4*75+3*6+18=336 for Yes/No/Cancel and
  // 3*75+2*6+18=255 for OK/Cancel.
  const int buttons_width = (answer_buttons + 1) * button_width + answer_buttons * gap + 3 * gap;

  // The text as wide as its longest line (within the screen), the buttons' row at least.
  HDC dc = GetDC(window_);
  const HGDIOBJ old = SelectObject(dc, font_);
  RECT natural{0, 0, room_width - 2 * margin, 0};
  // DT_CALCRECT with word breaks wraps the text at the room's width, then narrows natural.right to
  // the longest line and sets natural.bottom to the height.
  DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &natural, text_format | DT_CALCRECT);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  // The text's width plus margins, or the buttons' row or 420 scaled pixels if either is wider,
  // and never wider than the room. A short OK/Cancel question at 96 dpi comes out 420 wide.
  client_width_ = std::min(room_width, std::max<int>(natural.right + 2 * margin, std::max(buttons_width, scaled(420, dpi_))));
  text_place_ = {margin, margin, client_width_ - margin, margin + natural.bottom};

  // Show Details on the left, the answers on the right, the first of them the default.
  const int row = text_place_.bottom + 2 * margin;
  toggle_ = button(platform::widen(common::show_details_caption).c_str(), toggle_id, margin, row, button_width + 3 * gap,
                   false);
  const struct {
    const wchar_t* caption;
    int id;
  } answers_ok[] = {{L"OK", IDOK}, {L"Cancel", IDCANCEL}},
    answers_yes[] = {{L"&Yes", IDYES}, {L"&No", IDNO}, {L"Cancel", IDCANCEL}};
  // The answers are aligned to the right margin. For OK/Cancel at width 420 at 96 dpi:
  // 420-11-150-6=253, so OK spans 253 to 328 and Cancel spans 334 to 409, ending at 420-11.
  int x = client_width_ - margin - answer_buttons * button_width - (answer_buttons - 1) * gap;
  for (int k = 0; k < answer_buttons; ++k) {
    const auto& which = yes_no ? answers_yes[k] : answers_ok[k];
    buttons_.push_back(button(which.caption, which.id, x, row, button_width, k == 0));
    x += button_width + gap;
  }
  closed_height_ = row + button_height + margin;

  // The details: read-only, scrolling both ways, as tall as ten lines at
  // most and as the work area leaves room for.
  RECT frame{0, 0, client_width_, closed_height_};
  adjust_frame(frame, style, ex_style, dpi_);
  // The work area's height less the frame of the closed box, a margin, and 16 scaled pixels; the
  // details may not grow beyond this.
  const int room_height = (work.bottom - work.top) - (frame.bottom - frame.top) - margin - scaled(16, dpi_);
  // The line height comes from the font's metrics. The padding covers the edit control's border
  // and its horizontal scroll bar.
  details_height_ = common::details_height(common::line_count(q.details), metrics.tmHeight,
                                           scaled(6, dpi_) + GetSystemMetrics(SM_CYHSCROLL), room_height);
  // Made hidden: it has no WS_VISIBLE, and show_details alone shows it.
  details_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", with_crlf(q.details).c_str(),
                             WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                             margin, closed_height_, client_width_ - 2 * margin, details_height_, window_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(details_id)), GetModuleHandleW(nullptr),
                             nullptr);
  SendMessageW(details_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // Sets the toggle's caption, hides the details, and gives the window its first real size and
  // place.
  show_details(false);
}

HWND question_window::button(const wchar_t* caption, int id, int x, int y, int width, bool default_button) {
  HWND made = CreateWindowExW(0, L"BUTTON", caption,
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | (default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                              x, y, width, button_height, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  return made;
}

void question_window::show_details(bool shown) {
  shown_ = shown;
  SetWindowTextW(toggle_, platform::widen(shown ? common::hide_details_caption : common::show_details_caption).c_str());
  ShowWindow(details_, shown ? SW_SHOWNA : SW_HIDE);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  // Opening the details adds their height and a margin below them to the closed height. The frame
  // is computed from the window's actual styles.
  RECT frame{0, 0, client_width_, closed_height_ + (shown ? details_height_ + margin : 0)};
  adjust_frame(frame, style, ex_style, dpi_);
  // Only the size changes here; the position is left to centre.
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  centre(window_, owner_);  // over its owner, kept within the work area
}

LRESULT question_window::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      return paint_window(window_, [this](HDC dc) {
        const HGDIOBJ old = SelectObject(dc, font_);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT place = text_place_;
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &place, text_format);
        SelectObject(dc, old);
      });
    case WM_CTLCOLORSTATIC:
      // The read-only details on a window's own background, as text to read.
      if (reinterpret_cast<HWND>(lparam) == details_) {
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      break;
    case WM_COMMAND:
      // Ids not listed fall through to return 0 without closing the box, for example the details
      // edit control's notifications, which also arrive as WM_COMMAND.
      switch (LOWORD(wparam)) {
        case toggle_id: show_details(!shown_); return 0;
        case IDOK: answer_ = platform::answer::ok; break;
        case IDYES: answer_ = platform::answer::yes; break;
        case IDNO: answer_ = platform::answer::no; break;
        // IsDialogMessageW turns Escape into IDCANCEL, so Escape answers cancel as the Cancel
        // button does.
        case IDCANCEL: answer_ = platform::answer::cancel; break;
        default: return 0;
      }
      done_ = true;
      return 0;
    case WM_CLOSE:
      // The title bar's close button answers like Cancel.
      answer_ = platform::answer::cancel;
      done_ = true;
      return 0;
    default: break;
  }
  return default_handling(message, wparam, lparam);
}

platform::answer question_window::run() {
  // Focus starts on the first answer, which is also the default button. IsDialogMessageW handles
  // Tab, Enter and Escape.
  run_modal(owner_, window_, buttons_.front(), [this] { return done_; },
            [this](MSG& message) { return IsDialogMessageW(window_, &message) != FALSE; });
  return answer_;
}

}  // namespace

platform::answer ask_with_details(HWND owner, HFONT font, const platform::question& q) {
  return question_window(owner, font, q).run();
}

}  // namespace ui::win32
