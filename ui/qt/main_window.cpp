/*
 * Fills in the Qt side of the core's form window. Each override works on one of the widgets passed
 * in main_window_parts. Every text meant for the user goes through platform::shown_form first.
 * Boxes and questions go to the dialogs object, with the form as their parent.
 */
#include "ui/qt/main_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/native_paths.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/paint_while_busy.h"
#include "ui/qt/status_line.h"

namespace ui::qt {

void main_window::set_file_label(const std::string& text, bool italic) {
  QFont font = parts_.file_label.font();
  font.setItalic(italic);
  parts_.file_label.setFont(font);
  parts_.file_label.setText(QString::fromStdString(platform::shown_form(text)));
}

void main_window::set_save_enabled(bool enabled) { parts_.save_button.setEnabled(enabled); }

bool main_window::save_enabled() const { return parts_.save_button.isEnabled(); }

platform::answer main_window::ask(const platform::question& q) {
  // Works on a copy, so the caller's question keeps its unconverted texts.
  platform::question shown = q;
  shown.text = platform::shown_form(q.text);
  shown.details = platform::shown_form(q.details);
  return dialogs_.ask(&parts_.form, shown);
}

void main_window::show_box(common::box_kind kind, const std::string& caption, const std::string& text) {
  dialogs_.show_box(&parts_.form, kind, QString::fromStdString(caption),
                    QString::fromStdString(platform::shown_form(text)));
}

void main_window::show_status(const std::string& text, bool paint_now) {
  parts_.status.show(platform::shown_form(text), paint_now);
}

void main_window::show_progress_bar(int per_mille) {
  QProgressBar& bar = parts_.progress;
  // The range is set on each call, so per_mille is always read on the common::progress_steps
  // scale.
  bar.setRange(0, common::progress_steps);
  bar.setValue(per_mille);
  // The bar is shown only when it is hidden, so repeated updates only move its value.
  if (!bar.isVisible()) bar.show();
}

void main_window::hide_progress_bar() { parts_.progress.hide(); }

void main_window::paint_progress_bar() {
  // repaint() paints the bar at once. paint_while_busy then lets the other pending paints through
  // while input stays held back.
  parts_.progress.repaint();
  paint_while_busy();
}

}  // namespace ui::qt
