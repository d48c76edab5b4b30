// make_icon SIZE FILE: the program's icon, the one its windows carry, as a
// SIZE x SIZE PNG for the desktop's icon theme.
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "ui/qt/program_icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_icon SIZE FILE\n", stderr);
    return 2;
  }
  // Drawing needs no screen: the build may run where there is none.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "default.warning=false");  // no runtime directory is needed either
  QGuiApplication application(argc, argv);
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 1024) {
    std::fputs("make_icon: SIZE must lie between 16 and 1024\n", stderr);
    return 2;
  }
  QPixmap icon = ui::qt::program_icon().pixmap(QSize(size, size));
  if (icon.width() != size) icon = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "make_icon: %s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
