#pragma once
// Keeps each submenu it watches beside its parent menu (ui/common's rule).
// Where a submenu does not fit on the right, Qt puts it against the
// screen's right edge, on top of its parent, and below a parent that opened
// leftwards it opens to the right, over the first menu; this moves it.
#include <QObject>

namespace ui::qt {

class submenu_placer : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui::qt
