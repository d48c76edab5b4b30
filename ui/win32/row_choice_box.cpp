/*
 * Shows a modal box where the user picks one row of a table, returning its index or nothing. The
 * constructor fills a report-style list view with the given columns and rows, sizes each column to
 * its contents, then fits the box around the table, the prompt above it and OK/Cancel below it.
 * The proposed row, if in range, starts selected. finish sets done_ for run's loop and records the
 * selection only when OK or a double-click found one.
 */
#include "ui/win32/row_choice_box.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_kit.h"

namespace ui::win32 {

namespace {

constexpr wchar_t class_name[] = L"Stowix_row_choice_box";
// Lengths at 96 dpi, each passed through px before use.
constexpr int margin = 8;
constexpr int text_height = 32;
constexpr int table_height = 200;
constexpr int button_width = 75;
constexpr int button_height = 23;
constexpr int table_id = 100;

class row_choice_window : public window {
 public:
  row_choice_window(HWND owner, HFONT font, const platform::row_choice& choice);
  std::optional<std::size_t> run();

 private:
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) override;
  void finish(bool chosen);

  HWND owner_;
  HWND table_ = nullptr;
  bool done_ = false;
  // Stays empty on Cancel, Escape or close. It is set only when finish(true) finds a selected row.
  std::optional<std::size_t> chosen_;
};

row_choice_window::row_choice_window(HWND owner, HFONT font, const platform::row_choice& choice) : owner_(owner) {
  register_class(class_name, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  create(ex_style, class_name, platform::widen(choice.caption).c_str(), style, 0, 0, 100, 100, owner);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The lengths above are at 96 dpi; the box is drawn at its monitor's.
  const UINT dpi = dpi_of(owner);
  const auto px = [dpi](int pixels) { return scaled(pixels, dpi); };
  const auto child = [&](const wchar_t* kind, const std::wstring& text, DWORD child_style, int x, int y, int w, int h,
                         int id) {
    HWND made = CreateWindowExW(0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | child_style, x, y, w, h, window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
  };

  table_ = child(WC_LISTVIEWW, L"", WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                 px(margin), px(margin + text_height), px(100), px(table_height), table_id);
  ListView_SetExtendedListViewStyle(table_, LVS_EX_FULLROWSELECT);
  for (std::size_t c = 0; c < choice.columns.size(); ++c) {
    std::wstring caption = platform::widen(choice.columns[c]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = c == 1 ? LVCFMT_LEFT : LVCFMT_RIGHT;  // numbers against the right edge
    column.pszText = caption.data();
    ListView_InsertColumn(table_, static_cast<int>(c), &column);
  }
  for (std::size_t r = 0; r < choice.rows.size(); ++r) {
    // Cells beyond the number of columns are dropped. Column 0 creates the row, and the later
    // cells fill in its subitems.
    for (std::size_t c = 0; c < choice.rows[r].size() && c < choice.columns.size(); ++c) {
      std::wstring cell = platform::widen(choice.rows[r][c]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(r);
      item.iSubItem = static_cast<int>(c);
      item.pszText = cell.data();
      if (c == 0)
        ListView_InsertItem(table_, &item);
      else
        ListView_SetItem(table_, &item);
    }
  }
  // Each column as wide as its widest cell or its caption, whichever is wider.
  int table_width = 0;
  for (std::size_t c = 0; c < choice.columns.size(); ++c) {
    const int column = static_cast<int>(c);
    // LVSCW_AUTOSIZE fits the column to its widest cell. The caption is then measured with 16
    // pixels of padding, and the wider of the two is kept.
    ListView_SetColumnWidth(table_, column, LVSCW_AUTOSIZE);
    const std::wstring caption = platform::widen(choice.columns[c]);
    const int caption_width = ListView_GetStringWidth(table_, caption.c_str()) + px(16);
    ListView_SetColumnWidth(table_, column, std::max(ListView_GetColumnWidth(table_, column), caption_width));
    table_width += ListView_GetColumnWidth(table_, column);
  }
  // The columns, the margins plus 4, and a vertical scroll bar, at least 440 scaled pixels. For
  // columns totalling 300 at 96 dpi the box stays 440 wide unless the scroll bar is wider than
  // 120.
  const int client_width = std::max(table_width + px(2 * margin + 4) + GetSystemMetrics(SM_CXVSCROLL), px(440));
  MoveWindow(table_, px(margin), px(margin + text_height), client_width - px(2 * margin), px(table_height), FALSE);
  // A proposed index outside the rows selects nothing, so OK does nothing until the user picks a
  // row.
  if (choice.proposed < choice.rows.size()) {
    const int proposed = static_cast<int>(choice.proposed);
    ListView_SetItemState(table_, proposed, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(table_, proposed, FALSE);
  }

  // The prompt is a fixed two-line-high strip above the table. It is made without WS_TABSTOP, so
  // Tab moves only between the table and the buttons.
  child(L"STATIC", platform::widen(choice.text), SS_LEFT | SS_NOPREFIX, px(margin), px(margin),
        client_width - px(2 * margin), px(text_height), -1);
  const int buttons_top = px(margin + text_height + table_height + margin);
  // Right-aligned: at client width 440 and 96 dpi, OK spans 274 to 349 and Cancel spans 357 to
  // 432, with 8 pixels between them and after them.
  child(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, client_width - px(2 * (button_width + margin)), buttons_top,
        px(button_width), px(button_height), IDOK);
  child(L"BUTTON", L"Cancel", WS_TABSTOP, client_width - px(button_width + margin), buttons_top, px(button_width),
        px(button_height), IDCANCEL);

  RECT frame{0, 0, client_width, buttons_top + px(button_height + margin)};
  adjust_frame(frame, style, ex_style, dpi);
  SetWindowPos(window_, HWND_TOP, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE);
  centre(window_, owner);
}

void row_choice_window::finish(bool chosen) {
  if (chosen) {
    const int selected = ListView_GetNextItem(table_, -1, LVNI_SELECTED);
    if (selected < 0) return;  // nothing chosen yet: the box stays
    chosen_ = static_cast<std::size_t>(selected);
  }
  done_ = true;
}

LRESULT row_choice_window::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // OK chooses the selected row; Cancel, which IsDialogMessageW also sends for Escape, closes
      // the box with no choice.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) finish(LOWORD(wparam) == IDOK);
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      // A double-click on the table acts like OK; if no row is selected afterwards, the box stays
      // open.
      if (header->idFrom == table_id && header->code == NM_DBLCLK) finish(true);
      return 0;
    }
    // Closing from the title bar counts as Cancel.
    case WM_CLOSE: finish(false); return 0;
    default: return default_handling(message, wparam, lparam);
  }
}

std::optional<std::size_t> row_choice_window::run() {
  // Focus starts on the table so the arrow keys move the selection.
  run_modal(owner_, window_, table_, [this] { return done_; },
            [this](MSG& message) { return IsDialogMessageW(window_, &message) != FALSE; });  // Enter: OK, Escape: Cancel
  return chosen_;
}

}  // namespace

std::optional<std::size_t> show_row_choice_box(HWND owner, HFONT font, const platform::row_choice& choice) {
  return row_choice_window(owner, font, choice).run();
}

}  // namespace ui::win32
