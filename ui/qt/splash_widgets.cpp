/*
 * Implements the splash window's small widgets. A base class emits clicked on a left press, and a
 * fixed-size picture and a shadowed label are built on it. A separate ticker widget moves its text
 * across on a timer. Shadowed text is drawn twice: first in common::shadow_colour, offset by
 * common::shadow_depth, then in its own colour on top.
 */
#include "ui/qt/splash_widgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/common/splash_layout.h"

namespace ui::qt {

void draw_shadowed_text(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color) {
  const common::colour shadow = common::shadow_colour;
  painter.setPen(QColor(shadow.red, shadow.green, shadow.blue));
  painter.drawText(rect.translated(common::shadow_depth, common::shadow_depth), flags, text);
  painter.setPen(color);
  painter.drawText(rect, flags, text);
}

void clickable_part::mousePressEvent(QMouseEvent* event) {
  // Only the left button emits clicked. Other buttons are taken without any effect.
  if (event->button() == Qt::LeftButton) emit clicked();
}

clickable_picture::clickable_picture(const QPixmap& picture, QWidget* parent)
    : clickable_part(parent), picture_(picture) {
  // Uses the device-independent size, so a pixmap with a high device pixel ratio is not shown
  // enlarged.
  setFixedSize(picture_.deviceIndependentSize().toSize());
}

void clickable_picture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

shadow_label::shadow_label(const QString& text, int flags, const QColor& color, QWidget* parent)
    : clickable_part(parent), text_(text), flags_(flags), color_(color) {}

void shadow_label::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The rectangle is shrunk by the shadow depth on the right and bottom, so the offset shadow
  // still fits inside the widget.
  draw_shadowed_text(painter, rect().adjusted(0, 0, -common::shadow_depth, -common::shadow_depth), flags_, text_, color_);
}

scroll_text::scroll_text(const QString& text, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), color_(color) {
  setAttribute(Qt::WA_TransparentForMouseEvents);  // a click falls through to the picture
  timer_.setInterval(common::ticker_step_ms);
  connect(&timer_, &QTimer::timeout, this, [this] { advance(); });
}

// Starts again from step 0 whether or not a run is under way, and repaints at once.
void scroll_text::restart() {
  step_ = 0;
  timer_.start();
  update();
}

void scroll_text::advance() {
  // Once ticker_steps is reached, further ticks do nothing. The timer is stopped on the tick that
  // reaches it.
  if (step_ >= common::ticker_steps) return;
  if (++step_ >= common::ticker_steps) timer_.stop();
  update();
}

int scroll_text::text_left() const {
  return common::ticker_text_left(width(), fontMetrics().horizontalAdvance(text_), step_);
}

void scroll_text::paintEvent(QPaintEvent*) {
  // After the last step nothing is painted, so the text disappears.
  if (step_ >= common::ticker_steps) return;
  QPainter painter(this);
  const int left = text_left();
  // The line is 4 pixels wider than the text, so its last glyph is not clipped, and it leaves the
  // shadow depth free at the bottom.
  const QRect line(left, 0, fontMetrics().horizontalAdvance(text_) + 4, height() - common::shadow_depth);
  draw_shadowed_text(painter, line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_, color_);
}

}  // namespace ui::qt
