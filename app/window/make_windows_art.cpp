// make_windows_art DIR: the splash picture of the native Windows program,
// drawn by the same code as the Qt window's: DIR/splash.bmp (452 x 452, 24
// bits per pixel, uncompressed). The Windows build has no Qt, so the file is
// kept in the tree (app/win32/art/) and remade with this tool. The icon
// beside it comes from its SVG (scripts/render_icons.sh).
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "ui/qt/splash_picture.h"

namespace {

bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_windows_art DIR\n", stderr);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "default.warning=false");
  QGuiApplication application(argc, argv);
  const QDir dir(QString::fromLocal8Bit(argv[1]));

  const QImage splash = ui::qt::splash_picture().toImage().convertToFormat(QImage::Format_RGB888);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  if (!splash.save(&buffer, "BMP") || !write_file(dir.filePath(QStringLiteral("splash.bmp")), bmp)) {
    std::fprintf(stderr, "make_windows_art: %s: cannot write splash.bmp\n", argv[1]);
    return 1;
  }
  return 0;
}
