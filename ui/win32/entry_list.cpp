#include "ui/win32/entry_list.h"

#include <windowsx.h>

#include <algorithm>
#include <limits>

#include "platform/win32/wide_text.h"
#include "ui/common/entry_rows.h"
#include "ui/win32/dpi.h"

namespace ui::win32 {

namespace {

constexpr UINT_PTR subclass_id = 1;

// The header keeps a height of its own, whatever its font would give.
LRESULT CALLBACK header_proc(HWND header, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  if (message == HDM_LAYOUT) {
    const int height = *reinterpret_cast<const int*>(data);
    auto* layout = reinterpret_cast<HDLAYOUT*>(lparam);
    const LONG top = layout->prc->top;
    const LRESULT result = DefSubclassProc(header, message, wparam, lparam);
    layout->pwpos->cy = height;
    layout->prc->top = top + height;
    return result;
  }
  return DefSubclassProc(header, message, wparam, lparam);
}

// The list sees its header's notices first: widths outside a section's
// limits are refused here, whoever asks for them (a drag, a double-click on
// a border, a program).
LRESULT CALLBACK list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<entry_list*>(data);
  LRESULT result = 0;
  if (message == WM_NOTIFY) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
    if (header.hwndFrom == ListView_GetHeader(list) && self->on_notify(header, result)) return result;
  } else if (self->on_input(message, wparam, lparam, result)) {
    return result;
  }
  return DefSubclassProc(list, message, wparam, lparam);
}

bool key_down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// What a list view cell adds around its text: a margin on either side
// (about 6 pixels each at 96 dpi), with a little to spare.
constexpr int cell_padding = 14;

// The sections fitted to `font` (of 96 dpi).
common::column_table sections_for(HWND list, HFONT font) {
  HDC dc = GetDC(list);
  const HGDIOBJ old = SelectObject(dc, font);
  common::column_table table = common::fitted_columns(
      [&](std::string_view text) {
        const std::wstring wide = platform::widen(std::string(text));
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
      },
      cell_padding);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  return table;
}

int list_format(common::text_alignment alignment) {
  // The first column stands at the left whatever it asks; the marker is drawn by custom_draw.
  return alignment == common::text_alignment::right ? LVCFMT_RIGHT : LVCFMT_LEFT;
}

}  // namespace

entry_list::entry_list(HWND parent, int id, RECT place, HFONT font, const archive::session& state) : state_(state) {
  list_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED | LVS_REPORT | LVS_OWNERDATA |
                              LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                          place.left, place.top, place.right - place.left, place.bottom - place.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SetWindowTextW(list_, L"ListBox");
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  ListView_SetCallbackMask(list_, LVIS_SELECTED);  // asked of this class as the rows are painted
  header_ = ListView_GetHeader(list_);
  header_height_ = common::header_height;
  SetWindowSubclass(header_, header_proc, subclass_id, reinterpret_cast<DWORD_PTR>(&header_height_));
  SetWindowSubclass(list_, list_proc, subclass_id, reinterpret_cast<DWORD_PTR>(this));

  sections_ = sections_for(list_, font);
  for (int i = 0; i < common::column_count; ++i) {
    const common::column_spec& section = sections_[static_cast<std::size_t>(i)];
    std::wstring caption = platform::widen(section.caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    column.fmt = list_format(section.alignment);
    column.pszText = caption.data();
    column.cx = section.width;
    column.iSubItem = i;
    ListView_InsertColumn(list_, i, &column);
  }

  fit_row_height();
  EnableWindow(header_, FALSE);  // the header starts disabled with the list
}

void entry_list::fit_row_height() {
  // A row is as high as its font or its image, whichever is higher, plus a
  // little; an empty image of the right height gives the rows 16 pixels (at 96 dpi).
  const int wanted = ui::win32::scaled(common::row_height, dpi_);
  const auto rows = static_cast<int>(rows_);
  if (rows == 0) ListView_SetItemCountEx(list_, 1, LVSICF_NOINVALIDATEALL);
  for (int image = wanted; image >= 8; --image) {
    HIMAGELIST made = ImageList_Create(1, image, ILC_COLOR, 0, 1);
    ListView_SetImageList(list_, made, LVSIL_SMALL);
    if (row_height_images_) ImageList_Destroy(row_height_images_);
    row_height_images_ = made;
    RECT row{};
    ListView_GetItemRect(list_, 0, &row, LVIR_BOUNDS);
    if (row.bottom - row.top <= wanted) break;
  }
  if (rows == 0) ListView_SetItemCountEx(list_, 0, 0);
}

void entry_list::set_dpi(UINT dpi, HFONT font) {
  const UINT old = dpi_;
  dpi_ = dpi;
  header_height_ = ui::win32::scaled(common::header_height, dpi);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (int i = 0; i < common::column_count; ++i) {
    const int width = ui::win32::unscaled(ListView_GetColumnWidth(list_, i), old);
    ListView_SetColumnWidth(list_, i, ui::win32::scaled(width, dpi));
  }
  fit_row_height();
  // The header takes its new height when the list lays itself out again.
  RECT place{};
  GetClientRect(list_, &place);
  SendMessageW(list_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(place.right, place.bottom));
  InvalidateRect(list_, nullptr, TRUE);
}

void entry_list::set_enabled(bool enabled) {
  EnableWindow(list_, enabled);
  EnableWindow(header_, enabled);
}

void entry_list::reset_rows(std::size_t count) {
  // The catalogue holds at most what a 32-bit directory can count.
  const auto rows = static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
  rows_ = static_cast<std::size_t>(rows);
  selection_.reset(rows_);
  // The ListView's focus goes with its rows: none are left, then the new count.
  ListView_SetItemCountEx(list_, 0, LVSICF_NOSCROLL);
  ListView_SetItemCountEx(list_, rows, 0);  // the whole list is painted again
  if (rows > 0) ListView_EnsureVisible(list_, 0, FALSE);
}

std::size_t entry_list::selected_count() const { return selection_.selected().count(); }

bool entry_list::is_selected(std::size_t row) const { return selection_.selected().contains(row); }

std::vector<std::size_t> entry_list::selected_rows() const { return selection_.selected().rows(); }

void entry_list::set_selected(std::size_t row) {
  if (row >= row_count()) return;
  selection_.add(row);
  ListView_RedrawItems(list_, static_cast<int>(row), static_cast<int>(row));
}

std::optional<std::size_t> entry_list::item_index() const { return selection_.focus(); }

void entry_list::set_item_index(std::size_t row) {
  if (row >= row_count()) return;
  selection_.set_focus(row);  // Shift+click extends from here
  show_selection(true);
}

std::optional<std::size_t> entry_list::row_at(POINT at) const {
  LVHITTESTINFO hit{};
  hit.pt = at;
  const int row = ListView_SubItemHitTest(list_, &hit);
  if (row < 0 || static_cast<std::size_t>(row) >= rows_) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void entry_list::show_selection(bool scroll) {
  if (const auto focus = selection_.focus()) {
    const int row = static_cast<int>(*focus);
    if (ListView_GetNextItem(list_, -1, LVNI_FOCUSED) != row) ListView_SetItemState(list_, row, LVIS_FOCUSED, LVIS_FOCUSED);
    if (scroll) ListView_EnsureVisible(list_, row, FALSE);
  }
  // Only the rows in view are painted, however many changed.
  InvalidateRect(list_, nullptr, FALSE);
}

bool entry_list::on_key(WPARAM key) {
  using ui::common::navigation_key;
  const bool control = key_down(VK_CONTROL);
  const bool shift = key_down(VK_SHIFT);
  navigation_key move{};
  switch (key) {
    case VK_UP: move = navigation_key::up; break;
    case VK_DOWN: move = navigation_key::down; break;
    case VK_PRIOR: move = navigation_key::page_up; break;
    case VK_NEXT: move = navigation_key::page_down; break;
    case VK_HOME: move = navigation_key::home; break;
    case VK_END: move = navigation_key::end; break;
    case VK_SPACE:
      selection_.space(control, shift);
      show_selection(true);
      return true;
    case 'A':
      if (!control || shift) return false;
      select_all();
      return true;
    default: return false;
  }
  const auto top = static_cast<std::size_t>(std::max(0, ListView_GetTopIndex(list_)));
  const auto page = static_cast<std::size_t>(std::max(1, ListView_GetCountPerPage(list_)));
  if (const auto target = ui::common::navigation_target(move, selection_.focus(), rows_, top, page)) {
    selection_.move_to(*target, control, shift);
    show_selection(true);
  }
  return true;
}

bool entry_list::on_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  result = 0;
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(list_);
      const auto row = row_at(at);
      const bool plain = !(wparam & (MK_CONTROL | MK_SHIFT));
      // A press on a selected row keeps the selection until it is known to
      // be a click and not the start of a drag of all the selected rows.
      const bool keeps_selection = message == WM_LBUTTONDOWN && plain && row && selection_.selected().contains(*row);
      if (keeps_selection)
        selection_.set_focus(*row);
      else
        selection_.press(row, wparam & MK_CONTROL, wparam & MK_SHIFT);
      show_selection(false);
      if (message == WM_LBUTTONDOWN && row) {
        POINT screen = at;
        ClientToScreen(list_, &screen);
        if (DragDetect(list_, screen)) {
          // The list's own notice of a drag, which it would send had it seen the press.
          NMLISTVIEW notice{};
          notice.hdr = {list_, static_cast<UINT_PTR>(GetDlgCtrlID(list_)), static_cast<UINT>(LVN_BEGINDRAG)};
          notice.iItem = static_cast<int>(*row);
          notice.ptAction = at;
          SendMessageW(GetParent(list_), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
        } else if (keeps_selection) {
          selection_.press(row, false, false);  // a click after all: that row alone
          show_selection(false);
        }
      }
      if (message == WM_LBUTTONDBLCLK && row) {
        // A double-click on a row reports on it: the parent hears it as from the ListView.
        NMITEMACTIVATE notice{};
        notice.hdr = {list_, static_cast<UINT_PTR>(GetDlgCtrlID(list_)), static_cast<UINT>(NM_DBLCLK)};
        notice.iItem = static_cast<int>(*row);
        notice.ptAction = at;
        SendMessageW(GetParent(list_), WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
      }
      return true;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
      // A row out of the selection is selected alone; within it, the focus moves.
      SetFocus(list_);
      const auto row = row_at(at);
      if (row && !selection_.selected().contains(*row))
        selection_.press(row, false, false);
      else if (row)
        selection_.move_to(*row, true, false);
      show_selection(false);
      return true;
    }
    case WM_RBUTTONUP: {
      POINT screen = at;
      ClientToScreen(list_, &screen);
      SendMessageW(GetParent(list_), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_), MAKELPARAM(screen.x, screen.y));
      return true;
    }
    case WM_KEYDOWN: return on_key(wparam);
    default: return false;
  }
}

void entry_list::select_runs(const std::vector<platform::row_run>& runs) {
  // The runs go into the window's own selection; the list asks for each row's
  // state as it paints, so only the rows in view are painted again.
  const auto focus = selection_.focus();
  selection_.reset(rows_);
  for (const platform::row_run& run : runs)
    if (run.first < rows_) selection_.set_selected(run.first, std::min(run.last, rows_ - 1), true);
  if (focus && *focus < rows_) selection_.set_focus(*focus);
  InvalidateRect(list_, nullptr, FALSE);
}

void entry_list::row_changed(std::size_t row) {
  if (row >= row_count()) return;
  ListView_RedrawItems(list_, static_cast<int>(row), static_cast<int>(row));
}

void entry_list::select_all() {
  selection_.select_all();
  show_selection(false);
}

POINT entry_list::keyboard_menu_position() const {
  POINT at{4, 4};
  const auto focused = selection_.focus();
  RECT row{};
  if (focused && ListView_GetItemRect(list_, static_cast<int>(*focused), &row, LVIR_BOUNDS)) {
    RECT client{};
    GetClientRect(list_, &client);
    if (row.bottom > client.top && row.bottom <= client.bottom) at = {row.left + ui::win32::scaled(40, dpi_), row.bottom};
  }
  ClientToScreen(list_, &at);
  return at;
}

bool entry_list::on_notify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom == header_) {
    const auto& notice = reinterpret_cast<const NMHEADERW&>(header);
    switch (header.code) {
      case HDN_BEGINTRACKW:
      case HDN_BEGINTRACKA:
        // A section whose limits are equal cannot be dragged at all.
        result = common::fixed_width(notice.iItem);
        return result != 0;
      case HDN_ITEMCHANGINGW:
      case HDN_ITEMCHANGINGA:
        if (notice.pitem && (notice.pitem->mask & HDI_WIDTH) && !header_width_allowed(notice.iItem, notice.pitem->cxy)) {
          result = TRUE;
          return true;
        }
        return false;
      default:
        return false;
    }
  }
  if (header.hwndFrom != list_) return false;
  switch (header.code) {
    case LVN_GETDISPINFOW:
      fill_cell(reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)));
      result = 0;
      return true;
    case NM_CUSTOMDRAW:
      result = custom_draw(reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header)));
      return true;
    case LVN_ODSTATECHANGED: {
      // The ListView changed rows' selection itself (a way this class does
      // not answer): the selection follows it.
      const auto& change = reinterpret_cast<const NMLVODSTATECHANGE&>(header);
      if ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) follow(change.iFrom, change.iTo, change.uNewState);
      result = 0;
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if ((change.uChanged & LVIF_STATE) && ((change.uNewState ^ change.uOldState) & LVIS_SELECTED)) {
        if (change.iItem < 0)
          follow(0, static_cast<int>(rows_) - 1, change.uNewState);
        else
          follow(change.iItem, change.iItem, change.uNewState);
      }
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

bool entry_list::header_width_allowed(int section_index, int width) {
  // The limits are the table's, at 96 dpi.
  const int logical = ui::win32::unscaled(width, dpi_);
  const int kept = common::kept_width(sections_, section_index, logical);
  if (kept == logical) return true;
  const int nearest = ui::win32::scaled(kept, dpi_);
  if (ListView_GetColumnWidth(list_, section_index) != nearest)
    PostMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(section_index), MAKELPARAM(nearest, 0));
  return false;
}

void entry_list::follow(int first, int last, UINT state) {
  if (first < 0 || last < first || rows_ == 0) return;
  const auto to = std::min(static_cast<std::size_t>(last), rows_ - 1);
  selection_.set_selected(static_cast<std::size_t>(first), to, (state & LVIS_SELECTED) != 0);
  InvalidateRect(list_, nullptr, FALSE);
}

void entry_list::fill_cell(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
  if ((item.mask & LVIF_STATE) && item.iItem >= 0) {
    item.state &= ~LVIS_SELECTED;
    if (selection_.selected().contains(static_cast<std::size_t>(item.iItem))) item.state |= LVIS_SELECTED;
  }
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  item.pszText[0] = L'\0';
  if (item.iItem < 0) return;
  const auto row = static_cast<std::size_t>(item.iItem);
  // Rows outlive the catalogue until the next load (after the window closed).
  if (item.iSubItem == common::marker_column) return;  // drawn, not given as text
  cell_ = platform::widen(common::cell_text(state_, row, item.iSubItem));
  const std::size_t length = std::min<std::size_t>(cell_.size(), static_cast<std::size_t>(item.cchTextMax - 1));
  std::copy_n(cell_.data(), length, item.pszText);
  item.pszText[length] = L'\0';
}

LRESULT entry_list::custom_draw(NMLVCUSTOMDRAW& draw) {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      const auto row = static_cast<std::size_t>(draw.nmcd.dwItemSpec);
      return row < rows_ && common::shows_marker(state_, row) ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
    }
    case CDDS_ITEMPOSTPAINT: draw_marker(draw.nmcd.hdc, static_cast<int>(draw.nmcd.dwItemSpec)); return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
  }
}

void entry_list::draw_marker(HDC dc, int row) {
  RECT cell{};
  if (!ListView_GetItemRect(list_, row, &cell, LVIR_BOUNDS)) return;
  cell.right = cell.left + ListView_GetColumnWidth(list_, common::marker_column);
  const bool highlighted = selection_.selected().contains(static_cast<std::size_t>(row)) && GetFocus() == list_;
  const std::wstring text = platform::widen(common::cell_text(state_, static_cast<std::size_t>(row), common::marker_column));
  const int saved = SaveDC(dc);
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  RestoreDC(dc, saved);
}

}  // namespace ui::win32
