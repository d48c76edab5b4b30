#pragma once
// The rows of the entry list, read from the session's catalogue when they
// are painted (ui/common/entry_rows.h). The model holds only the number of
// rows: a million rows cost no objects and no memory of their own.
#include <QAbstractTableModel>
#include <cstddef>

#include "archive/catalogue.h"

namespace ui::qt {

class entry_list_model : public QAbstractTableModel {
 public:
  explicit entry_list_model(const archive::session& state, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Rows can be dragged: the view starts a drag only from rows that say so.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // All rows go; `count` rows come. One model reset.
  void reset_rows(std::size_t count);
  std::size_t row_count() const { return rows_; }
  // The row's entry has changed: the view paints it again.
  void row_changed(std::size_t row);

 private:
  const archive::session& state_;
  std::size_t rows_ = 0;
};

}  // namespace ui::qt
