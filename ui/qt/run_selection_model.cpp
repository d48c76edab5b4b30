/*
 * Implements the run-based selection. Qt's select calls are turned into row runs and kept in three
 * row_selection objects. kept_ holds finished changes. current_, together with current_command_,
 * holds the change a mouse drag is still making. selected_ combines the two. work_out_selected
 * recomputes selected_ from the other two. settle folds a pending change into kept_ before a new
 * one starts, unless the new command carries Current. After every change, show_rows_in_sight hands
 * the base QItemSelectionModel only the selected runs inside the rows that the in_sight callback
 * reports.
 */
#include "ui/qt/run_selection_model.h"

#include <algorithm>

namespace ui::qt {

namespace {

// Rows first..last change state: the selected parts go, the others come.
void toggle_rows(common::row_selection& rows, std::size_t first, std::size_t last) {
  // Collects the parts of first..last that were selected, cut to that range. For example, runs
  // 2..4 and 8..9 toggled over 3..8 give 3..4 and 8..8.
  std::vector<common::row_selection::run> were_selected;
  const auto& runs = rows.runs();
  // Runs are sorted and disjoint, so this finds the first run that ends at or after first.
  auto run = std::lower_bound(runs.begin(), runs.end(), first,
                              [](const common::row_selection::run& r, std::size_t row) { return r.second < row; });
  for (; run != runs.end() && run->first <= last; ++run)
    were_selected.push_back({std::max(run->first, first), std::min(run->second, last)});
  // Selecting the whole range and then removing the parts that were selected flips each row. The
  // example above ends as 2..2, 5..7 and 9..9.
  rows.add(first, last);
  for (const auto& [from, to] : were_selected) rows.remove(from, to);
}

}  // namespace

run_selection_model::run_selection_model(QAbstractItemModel* model, rows_in_sight in_sight, QObject* parent)
    : QItemSelectionModel(model, parent), in_sight_(std::move(in_sight)) {}

std::size_t run_selection_model::row_count() const {
  // With no model, or a negative row count, the count is 0.
  return model() ? static_cast<std::size_t>(std::max(model()->rowCount(), 0)) : 0;
}

void run_selection_model::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
  // A single index becomes a one-cell selection and is handled as rows like any other.
  select(QItemSelection(index, index), command);
}

void run_selection_model::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) {
  // NoUpdate changes nothing, not even the pending drag.
  if (command == QItemSelectionModel::NoUpdate) return;
  common::row_selection incoming;
  // Only valid ranges of this model count. Columns are ignored, so any cell in a row stands for
  // the whole row.
  for (const QItemSelectionRange& range : selection)
    if (range.isValid() && range.model() == model())
      incoming.add(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()));
  if (command & QItemSelectionModel::Clear) {
    // Clear drops everything, including a pending drag, before any new rows are applied.
    kept_.clear();
    current_.clear();
    current_command_ = QItemSelectionModel::NoUpdate;
  }
  // Without Current, the previous change is final and is folded into kept_. With Current, the new
  // rows replace the pending ones, as a drag redoes its whole range on each move.
  if (!(command & QItemSelectionModel::Current)) settle();
  // Only these flags make the incoming rows the pending change, so Clear alone leaves current_
  // empty.
  if (command & (QItemSelectionModel::Toggle | QItemSelectionModel::Select | QItemSelectionModel::Deselect)) {
    current_ = std::move(incoming);
    current_command_ = command;
  }
  work_out_selected();
  show_rows_in_sight();
}

void run_selection_model::clear() {
  select(QItemSelection(), QItemSelectionModel::Clear);
  // Besides the selection, clear also drops the current index.
  clearCurrentIndex();
}

// Empties all three run sets before the base class resets its own state.
void run_selection_model::reset() {
  kept_.clear();
  current_.clear();
  selected_.clear();
  current_command_ = QItemSelectionModel::NoUpdate;
  QItemSelectionModel::reset();
}

// Runs that start past the last row are dropped, and runs that reach past it are cut. With 10
// rows, 8..20 becomes 8..9 and 12..15 is dropped.
void run_selection_model::set_runs(const std::vector<platform::row_run>& runs) {
  kept_.clear();
  current_.clear();
  current_command_ = QItemSelectionModel::NoUpdate;
  const std::size_t rows = row_count();
  for (const platform::row_run& run : runs)
    if (run.first < rows) kept_.add(run.first, std::min(run.last, rows - 1));
  // Nothing is pending, so the visible selection is exactly kept_.
  selected_ = kept_;
  show_rows_in_sight();
}

void run_selection_model::add_rows(std::size_t first, std::size_t last) {
  const std::size_t rows = row_count();
  // Rows past the end are ignored before settle runs, so a pending drag is left as it was.
  if (first >= rows) return;
  // settle first, so the drag in progress becomes final and the new rows add to it instead of
  // being overwritten.
  settle();
  last = std::min(last, rows - 1);
  kept_.add(first, last);
  selected_.add(first, last);
  show_rows_in_sight();
}

void run_selection_model::settle() {
  // With nothing pending there is nothing to fold in.
  if (current_command_ == QItemSelectionModel::NoUpdate && current_.empty()) return;
  work_out_selected();
  kept_ = selected_;
  current_.clear();
  current_command_ = QItemSelectionModel::NoUpdate;
}

void run_selection_model::work_out_selected() {
  // As Qt merges a selection into the one before it.
  selected_ = kept_;
  for (const auto& [first, last] : current_.runs()) {
    // Deselect is tested before Toggle, and Toggle before Select, so a command carrying several of
    // these flags applies only the first one.
    if (current_command_ & QItemSelectionModel::Deselect)
      selected_.remove(first, last);
    else if (current_command_ & QItemSelectionModel::Toggle)
      toggle_rows(selected_, first, last);
    else if (current_command_ & QItemSelectionModel::Select)
      selected_.add(first, last);
  }
  // Cut to the current row count, so rows past the model's end never stay selected.
  selected_.truncate(row_count());
}

void run_selection_model::show_rows_in_sight() {
  QItemSelection shown;
  const std::size_t rows = row_count();
  // -1 when there is no model, which skips both branches below and leaves Qt with an empty
  // selection.
  const int last_column = model() ? model()->columnCount() - 1 : -1;
  if (in_sight_ && rows > 0 && last_column >= 0) {
    const auto [top, bottom] = in_sight_();
    // Clamps top to row 0 and bottom to the last row. A bottom below top means nothing is in sight
    // and stops the loop.
    const std::size_t first = static_cast<std::size_t>(std::max(top, 0));
    const std::size_t last = std::min(static_cast<std::size_t>(std::max(bottom, 0)), rows - 1);
    const auto& runs = selected_.runs();
    auto run = std::lower_bound(runs.begin(), runs.end(), first,
                                [](const common::row_selection::run& r, std::size_t row) { return r.second < row; });
    // Each run that overlaps the rows in sight is cut to them and spans every column. With rows
    // 100..140 in sight, runs 90..105 and 120..200 give 100..105 and 120..140.
    for (; bottom >= top && run != runs.end() && run->first <= last; ++run)
      shown.append(QItemSelectionRange(model()->index(static_cast<int>(std::max(run->first, first)), 0),
                                       model()->index(static_cast<int>(std::min(run->second, last)), last_column)));
  }
  // With rows selected but none in sight, Qt is still shown one of them: it
  // asks whether anything is selected before it clears a selection.
  if (shown.isEmpty() && !selected_.empty() && last_column >= 0) {
    const QModelIndex row = model()->index(static_cast<int>(selected_.runs().front().first), 0);
    shown.append(QItemSelectionRange(row, row.siblingAtColumn(last_column)));
  }
  // ClearAndSelect replaces whatever the base held, so Qt only ever holds the current slice.
  QItemSelectionModel::select(shown, QItemSelectionModel::ClearAndSelect);
}

}  // namespace ui::qt
