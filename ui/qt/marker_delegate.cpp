#include "ui/qt/marker_delegate.h"

#include <QApplication>
#include <QPainter>

namespace ui::qt {

void marker_delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const QString marker = cell.text;
  cell.text.clear();
  cell.state &= ~QStyle::State_HasFocus;  // a focus frame would cover the asterisk
  const QWidget* widget = cell.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);  // background and selection only

  if (marker.isEmpty()) return;
  QPalette::ColorGroup group = QPalette::Normal;
  if (!(cell.state & QStyle::State_Enabled))
    group = QPalette::Disabled;
  else if (!(cell.state & QStyle::State_Active))
    group = QPalette::Inactive;
  const QPalette::ColorRole role = cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
  // Bold, and its ink centred in the cell: an asterisk sits high in its line.
  QFont font = cell.font;
  font.setBold(true);
  const QRect ink = QFontMetrics(font).tightBoundingRect(marker);
  painter->save();
  painter->setFont(font);
  painter->setPen(cell.palette.color(group, role));
  painter->drawText(QRectF(cell.rect).center() - QRectF(ink).center(), marker);
  painter->restore();
}

}  // namespace ui::qt
