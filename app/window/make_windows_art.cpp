// make_windows_art DIR: the pictures of the native Windows program, drawn by
// the same code as the Qt window's: DIR/splash.bmp (452 x 452, 24 bits per
// pixel, uncompressed) and DIR/stowix.ico (the program's icon in the usual
// sizes, each image stored as PNG). The Windows build has no Qt, so these
// files are kept in the tree (app/win32/art/) and remade with this tool.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <cstdio>

#include "ui/qt/program_icon.h"
#include "ui/qt/splash_picture.h"

namespace {

bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void put16(QByteArray& out, quint16 value) {
  const quint16 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 2);
}
void put32(QByteArray& out, quint32 value) {
  const quint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 4);
}

// An icon file: the directory, then one PNG per size.
QByteArray icon_file(const QIcon& icon, const std::initializer_list<int>& sizes) {
  std::vector<QByteArray> images;
  for (const int size : sizes) {
    QPixmap pixmap = icon.pixmap(QSize(size, size));
    if (pixmap.width() != size) pixmap = pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.toImage().convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    images.push_back(png);
  }
  QByteArray out;
  put16(out, 0);
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<quint16>(images.size()));
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  std::size_t i = 0;
  for (const int size : sizes) {
    out.append(static_cast<char>(size >= 256 ? 0 : size));  // 0 stands for 256
    out.append(static_cast<char>(size >= 256 ? 0 : size));
    out.append('\0');  // no palette
    out.append('\0');
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<quint32>(images[i].size()));
    put32(out, offset);
    offset += static_cast<quint32>(images[i].size());
    ++i;
  }
  for (const QByteArray& image : images) out.append(image);
  return out;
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
  if (!write_file(dir.filePath(QStringLiteral("stowix.ico")), icon_file(ui::qt::program_icon(), {16, 24, 32, 48, 64, 256}))) {
    std::fprintf(stderr, "make_windows_art: %s: cannot write stowix.ico\n", argv[1]);
    return 1;
  }
  return 0;
}
