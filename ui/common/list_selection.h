#pragma once
// A list's selection as the window keeps it: sorted, disjoint runs of rows,
// so that selecting, clearing and asking about a million rows costs no more
// than about one. With it, how the list answers a press of the mouse or a
// navigation key (the focused row, the anchor that Shift extends from), the
// way a Windows list answers them.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace ui::common {

class row_selection {
 public:
  using run = std::pair<std::size_t, std::size_t>;  // first and last row, both included

  void clear();
  // Adds (removes) the rows first..last; an empty run (last < first) does nothing.
  void add(std::size_t first, std::size_t last);
  void remove(std::size_t first, std::size_t last);
  void toggle(std::size_t row);
  // Drops the rows at and after `rows`.
  void truncate(std::size_t rows);

  bool contains(std::size_t row) const;
  std::size_t count() const { return count_; }
  bool empty() const { return runs_.empty(); }
  // The selected rows in ascending order.
  std::vector<std::size_t> rows() const;
  const std::vector<run>& runs() const { return runs_; }

 private:
  std::vector<run> runs_;
  std::size_t count_ = 0;
};

enum class navigation_key { up, down, page_up, page_down, home, end };

// Where a navigation key takes the focus in a list of `rows` rows, of which
// `page` rows fit in view from `top` on; nullopt for an empty list. Without a
// focused row every key starts at the first row.
std::optional<std::size_t> navigation_target(navigation_key key, std::optional<std::size_t> focus, std::size_t rows,
                                             std::size_t top, std::size_t page);

class list_selection {
 public:
  // `rows` rows, none selected, none focused.
  void reset(std::size_t rows);
  std::size_t rows() const { return rows_; }
  const row_selection& selected() const { return selected_; }
  std::optional<std::size_t> focus() const { return focus_; }
  std::optional<std::size_t> anchor() const { return anchor_; }

  // A press on `row` (nullopt: below the rows). Plain: that row alone;
  // Ctrl: the row toggled; Shift: anchor..row alone; Ctrl+Shift: anchor..row
  // added. A plain press below the rows clears the selection.
  void press(std::optional<std::size_t> row, bool control, bool shift);
  // The keyboard moved the focus to `row`. Plain: that row alone; Ctrl: the
  // focus moves and the selection stays; Shift (with or without Ctrl):
  // as a press.
  void move_to(std::size_t row, bool control, bool shift);
  // Space on the focused row: Ctrl toggles it, Shift selects anchor..focus,
  // plain selects it alone.
  void space(bool control, bool shift);
  void select_all();
  // Adds one row to the selection; focus and anchor stay.
  void add(std::size_t row);
  // Selects (clears) rows first..last, as the list's toolkit reports it did.
  void set_selected(std::size_t first, std::size_t last, bool selected);
  // Focus and anchor on `row`; the selection stays.
  void set_focus(std::size_t row);

 private:
  void range(std::size_t row, bool keep);

  row_selection selected_;
  std::size_t rows_ = 0;
  std::optional<std::size_t> focus_;
  std::optional<std::size_t> anchor_;
};

}  // namespace ui::common
