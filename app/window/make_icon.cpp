// make_icon SIZE FILE: the program's icon as a SIZE x SIZE PNG, cut from the
// splash picture: its sky with the name and the mountains, above the
// parchment, across the square's middle on a transparent ground.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "ui/splash_picture.h"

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
  const QImage picture = ui::splash_picture().toImage();
  const int horizon = 236;  // where the parchment begins
  const QImage sky = picture.copy(0, 0, picture.width(), horizon)
                         .scaledToWidth(size, Qt::SmoothTransformation);
  QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  {
    QPainter painter(&square);
    painter.drawImage(0, (size - sky.height()) / 2, sky);
  }
  if (!square.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "make_icon: %s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
