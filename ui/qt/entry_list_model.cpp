/*
 * Presents the session's entries as a flat table whose cells are computed on demand by cell_text.
 * The model keeps only the row count. reset_rows changes that count with one full reset, and
 * row_changed asks views to repaint one existing row. Column captions and alignments come from the
 * shared column table. Every valid index is drag-enabled.
 */
#include "ui/qt/entry_list_model.h"

#include <algorithm>
#include <limits>

#include "ui/common/entry_rows.h"

namespace ui::qt {

namespace {

// The column must already be in range; both callers check it. A left alignment, and any value not
// listed, gives left and vertically centred.
QVariant alignment_of(int column) {
  switch (common::columns[static_cast<std::size_t>(column)].alignment) {
    case common::text_alignment::centre: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case common::text_alignment::right: return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case common::text_alignment::left: break;
  }
  return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
}

}  // namespace

entry_list_model::entry_list_model(const archive::session& state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

// A count above the int range is reported as the int maximum.
int entry_list_model::rowCount(const QModelIndex& parent) const {
  // Being a flat table, a valid parent has no rows of its own.
  if (parent.isValid()) return 0;
  // A view counts rows in int; the catalogue never holds more (32-bit directory).
  return static_cast<int>(std::min<std::size_t>(rows_, std::numeric_limits<int>::max()));
}

int entry_list_model::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : common::column_count;
}

Qt::ItemFlags entry_list_model::flags(const QModelIndex& index) const {
  const Qt::ItemFlags base = QAbstractTableModel::flags(index);
  return index.isValid() ? base | Qt::ItemIsDragEnabled : base;
}

QVariant entry_list_model::data(const QModelIndex& index, int role) const {
  // Negative and out-of-range indexes are rejected before the size_t cast, so a negative row
  // cannot wrap to a huge one.
  if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.column() >= common::column_count) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= rows_) return {};
  // The tooltip repeats the cell's text, so a text cut short in a narrow column can still be read
  // in full.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return QString::fromStdString(common::cell_text(state_, row, index.column()));
  if (role == Qt::TextAlignmentRole) return alignment_of(index.column());
  return {};
}

QVariant entry_list_model::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= common::column_count) return {};
  if (role == Qt::TextAlignmentRole) return alignment_of(section);
  if (role != Qt::DisplayRole) return {};
  return QString::fromLatin1(common::columns[static_cast<std::size_t>(section)].caption);
}

void entry_list_model::reset_rows(std::size_t count) {
  // The reset brackets the count change, so views drop their cached indexes, selection and current
  // row.
  beginResetModel();
  rows_ = count;
  endResetModel();
}

void entry_list_model::row_changed(std::size_t row) {
  if (row >= rows_) return;
  const int at = static_cast<int>(row);
  // Example: row 5 emits a change from (5,0) to (5, column_count-1) for the display role only.
  emit dataChanged(index(at, 0), index(at, common::column_count - 1), {Qt::DisplayRole});
}

}  // namespace ui::qt
