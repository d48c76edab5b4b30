/*
 * Keeps one flag per row for selection. Every setter ignores rows past the end, and resetting the
 * rows clears both the selection and the focused row.
 */
#include "platform/memory_list.h"

#include <algorithm>

namespace platform {

void memory_list::reset_rows(std::size_t count) {
  selected_.assign(count, false);
  item_index_.reset();
}

std::size_t memory_list::selected_count() const {
  return static_cast<std::size_t>(std::count(selected_.begin(), selected_.end(), true));
}

std::vector<std::size_t> memory_list::selected_rows() const {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < selected_.size(); ++row)
    if (selected_[row]) rows.push_back(row);
  return rows;
}

void memory_list::set_selected(std::size_t row) {
  if (row < selected_.size()) selected_[row] = true;
}

void memory_list::select_only(const std::vector<std::size_t>& rows) {
  selected_.assign(selected_.size(), false);
  for (const auto row : rows) set_selected(row);
}

void memory_list::select_runs(const std::vector<row_run>& runs) {
  selected_.assign(selected_.size(), false);
  // Each run is inclusive at both ends: first 2 and last 4 select rows 2, 3 and 4. A run reaching
  // past the end stops at the last row.
  for (const row_run& run : runs)
    for (std::size_t row = run.first; row <= run.last && row < selected_.size(); ++row) selected_[row] = true;
}

void memory_list::deselect(std::size_t row) {
  if (row < selected_.size()) selected_[row] = false;
}

}  // namespace platform
