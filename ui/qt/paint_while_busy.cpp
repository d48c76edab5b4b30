/*
 * Runs one pass of the Qt event loop behind an application-wide event filter. The filter discards
 * input, close and timer events, and lets everything else through, paint events included.
 */
#include "ui/qt/paint_while_busy.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace ui::qt {

namespace {

// Returns true for the event types the filter discards. All other types reach their targets as
// usual.
bool is_held_back(QEvent::Type type) {
  switch (type) {
    // What the user does: dropped, the command is still running.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::Close:
    // Timers fire again once the event loop runs: ticks run between commands.
    case QEvent::Timer:
      return true;
    default:
      return false;
  }
}

class input_holder : public QObject {
 protected:
  // Returning true stops the event before it reaches any object, so a held-back event is lost
  // rather than queued.
  bool eventFilter(QObject*, QEvent* event) override { return is_held_back(event->type()); }
};

}  // namespace

void paint_while_busy() {
  // Guards against re-entry. A call made while processEvents is already running under this
  // function returns at once and does not nest a second pass.
  static bool painting = false;
  QCoreApplication* application = QCoreApplication::instance();
  // Before a QCoreApplication exists there is no event loop to run, so nothing happens.
  if (painting || !application) return;
  painting = true;
  // The filter lives on the stack and is removed before it goes out of scope, so the application
  // never keeps a pointer to a destroyed filter.
  input_holder holder;
  application->installEventFilter(&holder);
  QCoreApplication::processEvents();
  application->removeEventFilter(&holder);
  painting = false;
}

}  // namespace ui::qt
