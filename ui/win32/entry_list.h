#pragma once
// The entry list of the native window: a report-mode ListView with owner
// data, so that a million rows cost no item of their own. The texts of a row
// are made from the catalogue when the list paints it (ui/common/entry_rows.h);
// the list keeps nothing per row. The marker column is drawn here: the
// ListView would shorten the marker in a column of 16 pixels to "...".
//
// The selection is this class's, as runs of rows (ui/common/list_selection.h),
// and the ListView asks for it row by row as it paints (the selected state is
// a callback state). Presses and navigation keys are answered here, not by
// the ListView: some ListViews (Wine's among them) walk every row to clear a
// selection, which at a million rows took minutes a click.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "ui/common/entry_rows.h"
#include "ui/common/list_selection.h"
#include "platform/window_seams.h"

namespace ui::win32 {

class entry_list : public platform::list_box {
 public:
  // Creates the ListView, disabled, as a child of `parent` at the given place.
  entry_list(HWND parent, int id, RECT place, HFONT font, const archive::session& state);
  entry_list(const entry_list&) = delete;
  entry_list& operator=(const entry_list&) = delete;

  HWND handle() const { return list_; }

  // platform::list_box
  void set_enabled(bool enabled) override;
  void reset_rows(std::size_t count) override;
  std::size_t row_count() const override { return rows_; }
  std::size_t selected_count() const override;
  bool is_selected(std::size_t row) const override;
  std::vector<std::size_t> selected_rows() const override;
  void set_selected(std::size_t row) override;
  std::optional<std::size_t> item_index() const override;
  void set_item_index(std::size_t row) override;
  void select_runs(const std::vector<platform::row_run>& runs) override;
  void show_row(std::size_t row) override { set_item_index(row); }
  void row_changed(std::size_t row) override;

  // The font, columns, row and header heights at `dpi` dots per inch;
  // the columns keep the widths the user gave them.
  void set_dpi(UINT dpi, HFONT font);
  // Selects every row in one call, not row by row.
  void select_all();
  // Where the context menu opens when the keyboard asks for it: below the
  // focused row, or at the list's top left.
  POINT keyboard_menu_position() const;

  // The parent's WM_NOTIFY for the list and its header; true when handled,
  // with the result in `result`.
  bool on_notify(const NMHDR& header, LRESULT& result);
  // The list's own mouse and keyboard messages that change the selection;
  // true when handled, with the result in `result`.
  bool on_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);

 private:
  void fill_cell(NMLVDISPINFOW& info);
  void fit_row_height();
  // The row under a point of the list's client area; nullopt below the rows.
  std::optional<std::size_t> row_at(POINT at) const;
  // After the selection changed: the focus shown on its row, the row brought
  // into view, the rows in view painted again.
  void show_selection(bool scroll);
  bool on_key(WPARAM key);
  // The ListView selected (or cleared) rows first..last itself.
  void follow(int first, int last, UINT state);
  LRESULT custom_draw(NMLVCUSTOMDRAW& draw);
  void draw_marker(HDC dc, int row);
  // True when the header may take the width; a width outside the section's
  // limits is refused and the nearest allowed width set instead.
  bool header_width_allowed(int section, int width);

  HWND list_ = nullptr;
  HWND header_ = nullptr;
  const archive::session& state_;
  HIMAGELIST row_height_images_ = nullptr;
  UINT dpi_ = 96;
  int header_height_ = 0;  // in pixels at dpi_
  std::size_t rows_ = 0;
  ui::common::list_selection selection_;
  std::wstring cell_;  // the text handed to the list last
  // The sections fitted to the list's font, at 96 dpi.
  ui::common::column_table sections_ = ui::common::columns;
};

}  // namespace ui::win32
