#pragma once
// The splash window's parts: a picture and labels that close it on a click,
// texts with a silver shadow, and the ticker of thanks.
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "ui/common/splash_texts.h"

namespace ui::qt {

// Draws text with the splash's shadow, down and to the right.
void draw_shadowed_text(QPainter& painter, const QRect& rect, int flags, const QString& text, const QColor& color);

// A part of the splash that tells when the left button is pressed on it.
class clickable_part : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class clickable_picture : public clickable_part {
 public:
  clickable_picture(const QPixmap& picture, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};

// A transparent label with the silver shadow.
class shadow_label : public clickable_part {
 public:
  shadow_label(const QString& text, int flags, const QColor& color, QWidget* parent = nullptr);
  QString text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  int flags_;
  QColor color_;
};

// One line of text that enters at the right edge and moves left, one step
// every 20 ms, until after 1000 steps it has passed the left edge; then it
// stops out of sight. restart() begins again from the right edge.
class scroll_text : public QWidget {
 public:

  scroll_text(const QString& text, const QColor& color, QWidget* parent = nullptr);
  void restart();
  void advance();  // one step; what the timer does
  int step() const { return step_; }
  bool running() const { return timer_.isActive(); }
  // Left edge of the text in the widget at the current step.
  int text_left() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor color_;
  int step_ = common::ticker_steps;  // out of sight until started
  QTimer timer_;
};

}  // namespace ui::qt
