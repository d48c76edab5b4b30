// The icon that the window's title bar and task bar carry: compiled into the
// program, every drawn size present, transparent around the chest.
#include <QtTest>

#include "ui/qt/program_icon.h"

class program_icon_test : public QObject {
  Q_OBJECT
 private slots:
  void every_size_is_drawn_and_transparent_at_its_corners();
};

void program_icon_test::every_size_is_drawn_and_transparent_at_its_corners() {
  const QIcon icon = ui::qt::program_icon();
  const QList<QSize> sizes = icon.availableSizes();
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);  // the clasp
  }
}

QTEST_MAIN(program_icon_test)
#include "program_icon_test.moc"
