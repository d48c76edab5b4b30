/*
 * Keeps the status line's latest text and paints it into the label, either at once or one throttle
 * interval later through a single-shot timer.
 */
#include "ui/qt/status_line.h"

#include <QLabel>
#include <chrono>

#include "ui/common/window_rules.h"
#include "ui/qt/paint_while_busy.h"

namespace ui::qt {

status_line::status_line(QLabel& label, QObject* parent) : QObject(parent), label_(label) {
  pending_.setSingleShot(true);
  pending_.setInterval(std::chrono::milliseconds(common::paint_throttle::interval));
  connect(&pending_, &QTimer::timeout, this, [this] { paint(); });
}

void status_line::show(const std::string& text, bool paint_now) {
  text_ = text;
  // Painting now cancels any deferred paint. Otherwise a timer that is already running is left
  // alone, so a burst of deferred texts paints once, showing the last text.
  if (paint_now) {
    pending_.stop();
    paint();
  } else if (!pending_.isActive()) {
    pending_.start();
  }
}

void status_line::paint() {
  label_.setText(QString::fromStdString(text_));
  label_.repaint();  // the command may not return to the event loop for a while
  paint_while_busy();
}

}  // namespace ui::qt
