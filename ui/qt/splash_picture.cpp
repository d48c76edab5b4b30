/*
 * Paints the square splash picture in code onto a pixmap side pixels wide. It draws a starry sky
 * with a crescent, three mountain ridges, the golden title and subtitle, the parchment field from
 * the horizon down, and a double frame. splash_picture calls these in order, and each layer paints
 * over the earlier ones: the parchment covers the ridges below the horizon, and the frame goes on
 * last.
 */
#include "ui/qt/splash_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "ui/common/splash_layout.h"
#include "ui/common/window_rules.h"

namespace ui::qt {

namespace {

// Used for both the width and the height, so the picture is square.
constexpr int side = common::splash_area.width;  // the window is as large as its picture
constexpr int horizon = 236;  // where the parchment begins

void draw_sky(QPainter& p) {
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, QColor(8, 14, 38));
  sky.setColorAt(0.6, QColor(28, 46, 96));
  sky.setColorAt(1.0, QColor(92, 84, 128));
  p.fillRect(0, 0, side, horizon, sky);

  // Stars at fixed places: a small linear congruential walk, the same every run.
  unsigned seed = 20030517;
  for (int i = 0; i < 90; ++i) {
    // Unsigned arithmetic wraps, so each step stays well defined. The low 8 bits are shifted off
    // before each coordinate is taken.
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>((seed >> 8) % side);
    seed = seed * 1103515245u + 12345u;
    // Keeps y within the top horizon minus 70 rows, that is rows 0 to 165.
    const int y = static_cast<int>((seed >> 8) % (horizon - 70));
    // The brightness is 150 to 254, used for red, green and alpha, so fainter stars are also more
    // transparent.
    const int bright = 150 + static_cast<int>((seed >> 4) % 105);
    p.setPen(QColor(bright, bright, 255, bright));
    p.drawPoint(x, y);
    // Every eleventh star (i = 0, 11, up to 88, which is nine stars) is two pixels wide.
    if (i % 11 == 0) p.drawPoint(x + 1, y);
  }

  // A soft halo, 40 pixels in radius, around the moon's centre, fading to fully transparent at its
  // edge.
  QRadialGradient glow(QPointF(366, 52), 40);
  glow.setColorAt(0.0, QColor(255, 246, 214, 120));
  glow.setColorAt(1.0, QColor(255, 246, 214, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(366, 52), 40, 40);
  p.setBrush(QColor(250, 240, 205));
  p.drawEllipse(QPointF(366, 52), 17, 17);
  p.setBrush(QColor(28, 42, 88));  // the dark part of a crescent
  // This disc is 8 pixels right and 5 pixels up of the moon, radius 15 against 17, so the lit part
  // left over is a rim on the lower left.
  p.drawEllipse(QPointF(374, 47), 15, 15);
}

QPainterPath ridge(int base, int amplitude, double phase, double waves) {
  QPainterPath path(QPointF(0, horizon));
  for (int x = 0; x <= side; x += 4) {
    const double t = x / double(side);
    const double y = base - amplitude * (0.55 * std::sin(t * waves * 3.14159 + phase) +
                                         0.45 * std::fabs(std::sin(t * waves * 7.1 + phase * 2)));
    path.lineTo(x, y);
  }
  path.lineTo(side, horizon);
  path.closeSubpath();
  return path;
}

// The three ridges are drawn back to front, each lower, flatter and darker than the one before:
// bases 200, 218 and 234, amplitudes 58, 40 and 22.
void draw_mountains(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(46, 54, 98));
  p.drawPath(ridge(200, 58, 0.7, 1.6));
  p.setBrush(QColor(30, 36, 70));
  p.drawPath(ridge(218, 40, 2.1, 2.3));
  p.setBrush(QColor(18, 22, 46));
  p.drawPath(ridge(234, 22, 4.0, 3.1));
}

void draw_title(QPainter& p) {
  // If this family is not installed, Qt substitutes another font, and the text may then be wider
  // or narrower.
  QFont title(QStringLiteral("DejaVu Serif"));
  title.setPixelSize(50);
  title.setBold(true);
  p.setFont(title);
  const QRect area(0, 58, side, 64);
  // The shadow is drawn first, 3 pixels down and right in half-transparent black, and the gold
  // text then covers all of it except that offset.
  p.setPen(QColor(0, 0, 0, 150));
  p.drawText(area.translated(3, 3), Qt::AlignCenter, QString::fromLatin1(common::app_title));
  // The gradient runs from 8 pixels inside the top of the area to 8 pixels inside its bottom, so
  // the letters go from pale gold to dark gold downwards.
  QLinearGradient gold(0, area.top() + 8, 0, area.bottom() - 8);
  gold.setColorAt(0.0, QColor(255, 236, 160));
  gold.setColorAt(0.5, QColor(232, 184, 72));
  gold.setColorAt(1.0, QColor(170, 112, 30));
  p.setPen(QPen(QBrush(gold), 1));
  p.drawText(area, Qt::AlignCenter, QString::fromLatin1(common::app_title));

  QFont subtitle(QStringLiteral("DejaVu Sans"));
  subtitle.setPixelSize(12);
  subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
  p.setFont(subtitle);
  p.setPen(QColor(214, 222, 250));
  p.drawText(QRect(0, 124, side, 18), Qt::AlignCenter, QStringLiteral("PAK ARCHIVES OF DUNMARROW"));
  p.setPen(QPen(QColor(232, 184, 72, 180), 1));
  // A 200 pixel rule just below the subtitle line.
  p.drawLine(126, 148, 326, 148);
}

void draw_parchment(QPainter& p) {
  QLinearGradient paper(0, horizon, 0, side);
  paper.setColorAt(0.0, QColor(236, 226, 200));
  paper.setColorAt(0.15, QColor(248, 243, 228));
  paper.setColorAt(1.0, QColor(240, 232, 210));
  // Covers everything from the horizon down, including the foot of the mountains. The gold line
  // that follows marks the edge.
  p.fillRect(0, horizon, side, side - horizon, paper);
  p.setPen(QPen(QColor(170, 112, 30), 2));
  p.drawLine(0, horizon, side, horizon);
}

void draw_frame(QPainter& p) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(170, 112, 30), 2));
  // The 2 pixel outer stroke is inset by 1, so all of it falls inside the pixmap.
  p.drawRect(QRectF(1, 1, side - 2, side - 2));
  p.setPen(QPen(QColor(232, 184, 72, 140), 1));
  // Coordinates on half pixels let the antialiased 1 pixel pen land on whole pixels instead of
  // blurring over two.
  p.drawRect(QRectF(5.5, 5.5, side - 11, side - 11));
}

}  // namespace

QPixmap splash_picture() {
  QPixmap picture(side, side);
  // A new QPixmap's contents are undefined, so it is filled first to leave no garbage wherever the
  // layers do not paint.
  picture.fill(Qt::black);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  draw_sky(p);
  draw_mountains(p);
  draw_title(p);
  draw_parchment(p);
  draw_frame(p);
  return picture;
}

}  // namespace ui::qt
