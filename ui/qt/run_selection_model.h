#pragma once
// The entry list's selection kept as sorted runs of rows, so that a find that
// selects half a million scattered rows costs what selecting one does.
//
// Qt's own selection model keeps a list of ranges and asks each of them, for
// every cell it paints, whether it holds the cell: with a million ranges a
// paint takes seconds. This model keeps the truth in runs and hands Qt only
// the part of it in sight, so that what Qt asks (painting, a press on a
// selected row to drag it) is answered from a handful of ranges. The view
// asks it to look again whenever the rows in sight change.
#include <QItemSelectionModel>
#include <functional>
#include <utility>
#include <vector>

#include "platform/window_seams.h"
#include "ui/common/list_selection.h"

namespace ui::qt {

class run_selection_model : public QItemSelectionModel {
  Q_OBJECT
 public:
  // The first and last row in sight, both included (last < first: none).
  using rows_in_sight = std::function<std::pair<int, int>()>;

  run_selection_model(QAbstractItemModel* model, rows_in_sight in_sight, QObject* parent);

  // Every selection change of the view, the keyboard and the mouse comes here,
  // as Qt's model would take it: Clear, Select, Deselect, Toggle, and Current
  // for a selection that a drag of the mouse keeps changing.
  void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
  void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
  void clear() override;
  void reset() override;

  const common::row_selection& selected() const { return selected_; }
  // Exactly these rows are selected (ascending, disjoint runs).
  void set_runs(const std::vector<platform::row_run>& runs);
  // Adds rows first..last; focus and the rest of the selection stay.
  void add_rows(std::size_t first, std::size_t last);

  // The rows in sight have changed: Qt is told what is selected among them.
  void show_rows_in_sight();

 private:
  // The drag of the mouse in progress ends: its rows join the kept ones.
  void settle();
  // The selection as the user sees it: the kept rows with the current drag's applied.
  void work_out_selected();
  std::size_t row_count() const;

  rows_in_sight in_sight_;
  common::row_selection kept_;     // finished selections
  common::row_selection current_;  // the selection a drag of the mouse is still changing
  QItemSelectionModel::SelectionFlags current_command_ = QItemSelectionModel::NoUpdate;
  common::row_selection selected_;  // kept_ with current_ applied
};

}  // namespace ui::qt
