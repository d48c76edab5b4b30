/*
 * Keeps a list's selection as sorted runs that neither overlap nor touch, with a cached row count.
 * add merges the runs it meets; remove splits them. list_selection keeps the row count, focus and
 * anchor, and turns presses and keys into those two operations; navigation_target gives each key's
 * destination.
 */
#include "ui/common/list_selection.h"

#include <algorithm>

namespace ui::common {

void row_selection::add(std::size_t first, std::size_t last) {
  if (last < first) return;
  // Past the last run, as a find adds its runs: no search, no moving.
  if (runs_.empty() || (runs_.back().second != static_cast<std::size_t>(-1) && first > runs_.back().second + 1)) {
    runs_.push_back({first, last});
    count_ += last - first + 1;
    return;
  }
  // The runs that touch or overlap first..last merge with it into one.
  auto begin = std::lower_bound(runs_.begin(), runs_.end(), first,
                                [](const run& r, std::size_t row) { return r.second + 1 < row; });
  auto end = begin;
  // When last is the largest value, last + 1 would wrap, so every later run is merged. For
  // example, runs {2,4},{6,8},{12,12} plus add(5,9) become {2,9},{12,12}, and the count goes from
  // 7 to 9.
  while (end != runs_.end() && (last == static_cast<std::size_t>(-1) || end->first <= last + 1)) {
    count_ -= end->second - end->first + 1;
    first = std::min(first, end->first);
    last = std::max(last, end->second);
    ++end;
  }
  begin = runs_.erase(begin, end);
  // erase returns the gap's position, so the merged run is inserted there and the order is kept.
  runs_.insert(begin, run{first, last});
  count_ += last - first + 1;
}

void row_selection::remove(std::size_t first, std::size_t last) {
  if (last < first) return;
  auto begin = std::lower_bound(runs_.begin(), runs_.end(), first,
                                [](const run& r, std::size_t row) { return r.second < row; });
  std::vector<run> kept;
  auto end = begin;
  for (; end != runs_.end() && end->first <= last; ++end) {
    count_ -= end->second - end->first + 1;
    if (end->first < first) kept.push_back({end->first, first - 1});
    // The parts of a run outside first..last survive. For example, run {3,10} minus 5..6 leaves
    // {3,4},{7,10}, and the count goes from 8 to 6.
    if (end->second > last) kept.push_back({last + 1, end->second});
  }
  begin = runs_.erase(begin, end);
  for (const run& r : kept) count_ += r.second - r.first + 1;
  runs_.insert(begin, kept.begin(), kept.end());
}

void row_selection::clear() {
  runs_.clear();
  count_ = 0;
}

void row_selection::toggle(std::size_t row) {
  if (contains(row))
    remove(row, row);
  else
    add(row, row);
}

void row_selection::truncate(std::size_t rows) {
  if (rows == 0)
    clear();
  else
    remove(rows, static_cast<std::size_t>(-1));
}

bool row_selection::contains(std::size_t row) const {
  const auto found = std::lower_bound(runs_.begin(), runs_.end(), row,
                                      [](const run& r, std::size_t wanted) { return r.second < wanted; });
  // `found` is the first run ending at or after row; the row is inside it only if the run starts
  // at or before row.
  return found != runs_.end() && found->first <= row;
}

std::vector<std::size_t> row_selection::rows() const {
  std::vector<std::size_t> rows;
  rows.reserve(count_);
  for (const auto& [first, last] : runs_)
    for (std::size_t row = first;; ++row) {
      rows.push_back(row);
      // The loop breaks on equality instead of testing row <= last, which would never end for a
      // run ending at the largest index.
      if (row == last) break;
    }
  return rows;
}

std::optional<std::size_t> navigation_target(navigation_key key, std::optional<std::size_t> focus, std::size_t rows,
                                             std::size_t top, std::size_t page) {
  if (rows == 0) return std::nullopt;
  const std::size_t last = rows - 1;
  // Without a focus, End goes to the last row and every other key goes to the first.
  if (!focus) return key == navigation_key::end ? last : 0;
  // A focus left past the end after the list shrank counts as the last row.
  const std::size_t at = std::min(*focus, last);
  // A page key moves page - 1 rows, and at least one, so a page of 10 rows moves 9.
  const std::size_t step = page > 1 ? page - 1 : 1;
  // The last row in view: top 20 with page 10 gives 29, cut to the last row of a shorter list.
  const std::size_t bottom = std::min(last, top + (page > 0 ? page - 1 : 0));
  const bool in_view = at >= top && at <= bottom;
  switch (key) {
    case navigation_key::up: return at > 0 ? at - 1 : 0;
    case navigation_key::down: return std::min(last, at + 1);
    case navigation_key::home: return 0;
    case navigation_key::end: return last;
    // A page key goes first to the edge of the view, then a page on; from
    // out of view, a page on at once.
    case navigation_key::page_up: return in_view && at != top ? top : (at > step ? at - step : 0);
    // For example, with 100 rows, top 20 and page 10: from 25, Page Up goes to 20 and Page Down to
    // 29. From 20, Page Up goes to 11; from 29, Page Down goes to 38.
    case navigation_key::page_down: return in_view && at != bottom ? bottom : std::min(last, at + step);
  }
  // Reached only for a key value outside the enum; the focus then stays.
  return at;
}

void list_selection::reset(std::size_t rows) {
  rows_ = rows;
  selected_.clear();
  focus_.reset();
  anchor_.reset();
}

void list_selection::range(std::size_t row, bool keep) {
  // Without an anchor the range starts at the row itself, and only then is the anchor set. A later
  // Shift press therefore extends from the same anchor.
  const std::size_t from = anchor_.value_or(row);
  if (!keep) selected_.clear();
  selected_.add(std::min(from, row), std::max(from, row));
  if (!anchor_) anchor_ = row;
  focus_ = row;
}

void list_selection::press(std::optional<std::size_t> row, bool control, bool shift) {
  if (!row || *row >= rows_) {
    // A modified press outside the rows changes nothing, and no press outside them moves the focus
    // or the anchor.
    if (!control && !shift) selected_.clear();
    return;
  }
  if (shift) {
    range(*row, control);
    return;
  }
  if (control) {
    selected_.toggle(*row);
  } else {
    selected_.clear();
    selected_.add(*row, *row);
  }
  // Focus and anchor both move, also when Ctrl toggled the row off.
  focus_ = anchor_ = *row;
}

void list_selection::move_to(std::size_t row, bool control, bool shift) {
  if (row >= rows_) return;
  if (shift) {
    range(row, control);
  } else if (control) {
    // The anchor stays where it was, so a later Shift extends from it and not from the new focus.
    focus_ = row;
  } else {
    press(row, false, false);
  }
}

void list_selection::space(bool control, bool shift) {
  if (!focus_) return;
  if (shift)
    range(*focus_, control);
  else
    press(*focus_, control, false);
}

void list_selection::select_all() {
  selected_.clear();
  // Checked because rows_ - 1 would wrap on an empty list.
  if (rows_ > 0) selected_.add(0, rows_ - 1);
}

void list_selection::add(std::size_t row) {
  if (row < rows_) selected_.add(row, row);
}

void list_selection::set_selected(std::size_t first, std::size_t last, bool selected) {
  if (rows_ == 0) return;
  // Only last is clamped. A first beyond the clamped last makes an empty run, which add and remove
  // ignore.
  last = std::min(last, rows_ - 1);
  if (selected)
    selected_.add(first, last);
  else
    selected_.remove(first, last);
}

void list_selection::set_focus(std::size_t row) {
  // A row past the end is ignored.
  if (row < rows_) focus_ = anchor_ = row;
}

}  // namespace ui::common
