#pragma once
// Draws the marker column: its cells are only 16 pixels wide, too narrow for
// the usual item padding, so the marker is drawn centred across the whole
// cell, in bold, in the row's text colour, selected or not.
#include <QStyledItemDelegate>

namespace ui::qt {

class marker_delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace ui::qt
