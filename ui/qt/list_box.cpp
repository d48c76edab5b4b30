#include "ui/qt/list_box.h"

#include <QItemSelectionModel>
#include <QTableView>

#include "ui/qt/entry_list_model.h"

namespace ui::qt {

void list_box::set_enabled(bool enabled) { view_.setEnabled(enabled); }

void list_box::reset_rows(std::size_t count) {
  model_.reset_rows(count);  // the reset also clears selection and focus
  view_.scrollToTop();
}

std::size_t list_box::row_count() const { return model_.row_count(); }

common::row_selection list_box::selected_runs() const {
  common::row_selection runs;
  for (const QItemSelectionRange& range : view_.selectionModel()->selection())
    if (range.isValid()) runs.add(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()));
  return runs;
}

std::size_t list_box::selected_count() const { return selected_runs().count(); }

bool list_box::is_selected(std::size_t row) const {
  if (row >= model_.row_count()) return false;
  return view_.selectionModel()->isSelected(model_.index(static_cast<int>(row), 0));
}

std::vector<std::size_t> list_box::selected_rows() const { return selected_runs().rows(); }

void list_box::set_selected(std::size_t row) {
  if (row >= model_.row_count()) return;
  view_.selectionModel()->select(model_.index(static_cast<int>(row), 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::optional<std::size_t> list_box::item_index() const {
  const QModelIndex current = view_.selectionModel()->currentIndex();
  if (!current.isValid()) return std::nullopt;
  return static_cast<std::size_t>(current.row());
}

void list_box::set_item_index(std::size_t row) {
  if (row >= model_.row_count()) return;
  view_.selectionModel()->setCurrentIndex(model_.index(static_cast<int>(row), 0), QItemSelectionModel::NoUpdate);
}

void list_box::select_runs(const std::vector<platform::row_run>& runs) {
  QItemSelection selection;
  const int last_column = model_.columnCount() - 1;
  for (const platform::row_run& run : runs) {
    if (run.first >= model_.row_count()) break;
    const std::size_t last = std::min(run.last, model_.row_count() - 1);
    selection.append(QItemSelectionRange(model_.index(static_cast<int>(run.first), 0),
                                         model_.index(static_cast<int>(last), last_column)));
  }
  // Cleared first, then selected: the model compares an old selection with a
  // new one range by range, which for two selections of many ranges would
  // take as long as the product of their sizes; against none it is at once.
  QItemSelectionModel& model = *view_.selectionModel();
  model.clearSelection();
  model.select(selection, QItemSelectionModel::Select);
}

void list_box::show_row(std::size_t row) {
  if (row >= model_.row_count()) return;
  const QModelIndex index = model_.index(static_cast<int>(row), 0);
  view_.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  view_.scrollTo(index);
}

void list_box::row_changed(std::size_t row) { model_.row_changed(row); }

}  // namespace ui::qt
