#pragma once
// Keeps each submenu it watches beside its parent menu. Where a submenu
// does not fit on the right, Qt puts it against the screen's right edge,
// on top of its parent; this moves it to the parent's left side instead
// where the screen has room there (ui/common's rule).
#include <QObject>

namespace ui::qt {

class submenu_placer : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui::qt
