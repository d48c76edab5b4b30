/*
 * Gathers seven square PNGs from the resources into one icon, so each place that shows it can pick
 * the nearest size.
 */
#include "ui/qt/program_icon.h"

namespace ui::qt {

QIcon program_icon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/qel-stowix/qel-stowix-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace ui::qt
