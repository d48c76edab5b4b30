#include "ui/win32/entry_list.h"

#include <windowsx.h>

#include <algorithm>
#include <limits>

#include "platform/win32/wide_text.h"
#include "ui/common/entry_rows.h"

namespace ui::win32 {

namespace {

constexpr UINT_PTR subclass_id = 1;

// The header keeps a height of its own, whatever its font would give.
LRESULT CALLBACK header_proc(HWND header, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
  if (message == HDM_LAYOUT) {
    auto* layout = reinterpret_cast<HDLAYOUT*>(lparam);
    const LONG top = layout->prc->top;
    const LRESULT result = DefSubclassProc(header, message, wparam, lparam);
    layout->pwpos->cy = common::header_height;
    layout->prc->top = top + common::header_height;
    return result;
  }
  return DefSubclassProc(header, message, wparam, lparam);
}

// The list sees its header's notices first: widths outside a section's
// limits are refused here, whoever asks for them (a drag, a double-click on
// a border, a program).
LRESULT CALLBACK list_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  if (message == WM_NOTIFY) {
    auto* self = reinterpret_cast<entry_list*>(data);
    const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
    LRESULT result = 0;
    if (header.hwndFrom == ListView_GetHeader(list) && self->on_notify(header, result)) return result;
  }
  return DefSubclassProc(list, message, wparam, lparam);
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
  header_ = ListView_GetHeader(list_);
  SetWindowSubclass(header_, header_proc, subclass_id, 0);
  SetWindowSubclass(list_, list_proc, subclass_id, reinterpret_cast<DWORD_PTR>(this));

  for (int i = 0; i < common::column_count; ++i) {
    const common::column_spec& section = common::columns[static_cast<std::size_t>(i)];
    std::wstring caption = platform::widen(section.caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.pszText = caption.data();
    column.cx = section.width;
    column.iSubItem = i;
    ListView_InsertColumn(list_, i, &column);
  }

  // A row is as high as its font or its image, whichever is higher, plus a
  // little; an empty image of the right height gives the rows 16 pixels.
  ListView_SetItemCountEx(list_, 1, LVSICF_NOINVALIDATEALL);
  for (int image = common::row_height; image >= 8; --image) {
    if (row_height_images_) ImageList_Destroy(row_height_images_);
    row_height_images_ = ImageList_Create(1, image, ILC_COLOR, 0, 1);
    ListView_SetImageList(list_, row_height_images_, LVSIL_SMALL);
    RECT row{};
    ListView_GetItemRect(list_, 0, &row, LVIR_BOUNDS);
    if (row.bottom - row.top <= common::row_height) break;
  }
  ListView_SetItemCountEx(list_, 0, 0);
  EnableWindow(header_, FALSE);  // the header starts disabled with the list
}

void entry_list::set_enabled(bool enabled) {
  EnableWindow(list_, enabled);
  EnableWindow(header_, enabled);
}

void entry_list::reset_rows(std::size_t count) {
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  // The catalogue holds at most what a 32-bit directory can count.
  const auto rows = static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
  rows_ = static_cast<std::size_t>(rows);
  ListView_SetItemCountEx(list_, rows, 0);  // the whole list is painted again
  if (rows > 0) ListView_EnsureVisible(list_, 0, FALSE);
}

std::size_t entry_list::selected_count() const { return ListView_GetSelectedCount(list_); }

bool entry_list::is_selected(std::size_t row) const {
  if (row >= row_count()) return false;
  return ListView_GetItemState(list_, static_cast<int>(row), LVIS_SELECTED) != 0;
}

std::vector<std::size_t> entry_list::selected_rows() const {
  std::vector<std::size_t> rows;
  const std::size_t count = selected_count();
  rows.reserve(count);
  if (count == row_count()) {
    // Every row (after select-all, mostly): no need to ask the list row by row.
    for (std::size_t row = 0; row < count; ++row) rows.push_back(row);
    return rows;
  }
  for (int row = ListView_GetNextItem(list_, -1, LVNI_SELECTED); row >= 0;
       row = ListView_GetNextItem(list_, row, LVNI_SELECTED))
    rows.push_back(static_cast<std::size_t>(row));
  return rows;
}

void entry_list::set_selected(std::size_t row) {
  if (row >= row_count()) return;
  ListView_SetItemState(list_, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
}

std::optional<std::size_t> entry_list::item_index() const {
  const int row = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

void entry_list::set_item_index(std::size_t row) {
  if (row >= row_count()) return;
  ListView_SetItemState(list_, static_cast<int>(row), LVIS_FOCUSED, LVIS_FOCUSED);
  ListView_SetSelectionMark(list_, static_cast<int>(row));  // Shift+click extends from here
  ListView_EnsureVisible(list_, static_cast<int>(row), FALSE);
}

void entry_list::select_runs(const std::vector<platform::row_run>& runs) {
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED;
  // Drawing held back as in select_all: the list is painted once at the end.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  for (const platform::row_run& run : runs)
    for (std::size_t row = run.first; row <= run.last && row < rows_; ++row)
      ListView_SetItemState(list_, static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, FALSE);
}

void entry_list::row_changed(std::size_t row) {
  if (row >= row_count()) return;
  ListView_RedrawItems(list_, static_cast<int>(row), static_cast<int>(row));
}

void entry_list::select_all() {
  LVITEMW all{};
  all.stateMask = LVIS_SELECTED;
  all.state = LVIS_SELECTED;
  // One call for every row; with drawing held back, rows out of sight cost
  // no repainting each, and the list is painted once at the end.
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list_, nullptr, FALSE);
}

POINT entry_list::keyboard_menu_position() const {
  POINT at{4, 4};
  const int focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
  RECT row{};
  if (focused >= 0 && ListView_GetItemRect(list_, focused, &row, LVIR_BOUNDS)) {
    RECT client{};
    GetClientRect(list_, &client);
    if (row.bottom > client.top && row.bottom <= client.bottom) at = {row.left + 40, row.bottom};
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
    case LVN_KEYDOWN:
      // Ctrl+A selects every row; the list would select them one by one.
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
        select_all();
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool entry_list::header_width_allowed(int section_index, int width) {
  const int nearest = common::kept_width(section_index, width);
  if (nearest == width) return true;
  if (ListView_GetColumnWidth(list_, section_index) != nearest)
    PostMessageW(list_, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(section_index), MAKELPARAM(nearest, 0));
  return false;
}

void entry_list::fill_cell(NMLVDISPINFOW& info) {
  LVITEMW& item = info.item;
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
  const bool highlighted = ListView_GetItemState(list_, row, LVIS_SELECTED) && GetFocus() == list_;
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
