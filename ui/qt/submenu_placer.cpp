#include "ui/qt/submenu_placer.h"

#include <QEvent>
#include <QMenu>
#include <QScreen>

#include "ui/common/form_layout.h"

namespace ui::qt {

bool submenu_placer::eventFilter(QObject* watched, QEvent* event) {
  // Shown: its place is set, and it is not on the screen yet.
  if (event->type() != QEvent::Show) return false;
  auto* menu = qobject_cast<QMenu*>(watched);
  auto* parent = menu ? qobject_cast<QMenu*>(menu->parentWidget()) : nullptr;
  if (!parent || !parent->isVisible() || !menu->screen()) return false;
  const QRect place = menu->geometry();
  const QRect beside = parent->geometry();
  // The parent opened leftwards when it lies left of its own parent menu.
  auto* grandparent = qobject_cast<QMenu*>(parent->parentWidget());
  const bool leftwards =
      grandparent && grandparent->isVisible() && beside.center().x() < grandparent->geometry().center().x();
  // Right edges one past the last pixel, as the rule counts them.
  const QRect screen = menu->screen()->availableGeometry();
  const int left = common::submenu_left(beside.left(), beside.right() + 1, place.width(), screen.left(),
                                        screen.right() + 1, leftwards);
  // Qt's place stands where it lies beside the parent on the side the rule chose.
  const bool covers = common::covers_parent(place.left(), place.right() + 1, beside.left(), beside.right() + 1);
  const bool same_side = (left < beside.left()) == (place.left() < beside.left());
  if (!covers && same_side) return false;
  menu->move(left, place.top());
  return false;
}

}  // namespace ui::qt
