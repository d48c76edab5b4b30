#include "ui/qt/program_icon.h"

#include "ui/qt/splash_picture.h"

namespace ui::qt {

QIcon program_icon() {
  const QPixmap picture = splash_picture();
  // The square above the parchment, mountains and sky.
  const int side = picture.height() * 236 / 452;
  const QPixmap square = picture.copy((picture.width() - side) / 2, 0, side, side);
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128})
    icon.addPixmap(square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  return icon;
}

}  // namespace ui::qt
