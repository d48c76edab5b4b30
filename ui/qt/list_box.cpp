/*
 * list_box passes calls through to its entry model and view. Selection queries read the view's
 * run_selection_model, whose selection is kept as runs of rows. The current row is set through
 * Qt's selection model with NoUpdate, so moving it never changes the selection.
 */
#include "ui/qt/list_box.h"

#include "ui/qt/entry_list_model.h"
#include "ui/qt/entry_list_view.h"
#include "ui/qt/run_selection_model.h"

namespace ui::qt {

void list_box::set_enabled(bool enabled) { view_.setEnabled(enabled); }

void list_box::reset_rows(std::size_t count) {
  model_.reset_rows(count);  // the reset also clears selection and focus
  // After a reset, the list starts again at the top, not at the old scroll offset.
  view_.scrollToTop();
}

std::size_t list_box::row_count() const { return model_.row_count(); }

const common::row_selection& list_box::selected_runs() const { return view_.row_selection().selected(); }

std::size_t list_box::selected_count() const { return selected_runs().count(); }

bool list_box::is_selected(std::size_t row) const { return selected_runs().contains(row); }

std::vector<std::size_t> list_box::selected_rows() const { return selected_runs().rows(); }

// Adds the single row as a run from row to row, keeping rows already selected.
void list_box::set_selected(std::size_t row) { view_.row_selection().add_rows(row, row); }

std::optional<std::size_t> list_box::item_index() const {
  const QModelIndex current = view_.selectionModel()->currentIndex();
  if (!current.isValid()) return std::nullopt;
  // Qt's current index, which may be set on a row that is not selected.
  return static_cast<std::size_t>(current.row());
}

void list_box::set_item_index(std::size_t row) {
  // An out-of-range row is ignored, so the int cast below only sees rows the model has.
  if (row >= model_.row_count()) return;
  view_.selectionModel()->setCurrentIndex(model_.index(static_cast<int>(row), 0), QItemSelectionModel::NoUpdate);
}

void list_box::select_runs(const std::vector<platform::row_run>& runs) {
  view_.row_selection().set_runs(runs);
}

void list_box::show_row(std::size_t row) {
  if (row >= model_.row_count()) return;
  const QModelIndex index = model_.index(static_cast<int>(row), 0);
  view_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  // Makes the row current without selecting it, then scrolls only as far as needed to bring it
  // into view.
  view_.scrollTo(index);
}

void list_box::row_changed(std::size_t row) { model_.row_changed(row); }

}  // namespace ui::qt
