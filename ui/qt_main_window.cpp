/*
 * Implements the platform main-window seam on Qt widgets gathered in main_window_parts. Status
 * text goes through status_line, the file label and save button are set directly, and every box
 * and dialog goes to the dialogs object with the form as parent. File dialogs get a Qt filter
 * string and a start directory resolved to its real path. Each chosen path is stored back in its
 * dialog component before it is returned. Progress is scaled to a thousand steps and forced onto
 * the screen at most about every 33 ms.
 */
#include "ui/qt_main_window.h"

#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include "platform/files.h"
#include "ui/dialogs.h"
#include "ui/paint_while_busy.h"
#include "ui/status_line.h"

namespace ui {

namespace {
QString text_of(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

QString real_start_directory(const std::string& directory, const platform::files& fs) {
  // An empty directory gives a null QString without looking up any path.
  if (directory.empty()) return {};
  // A drive of the Wine prefix is a link (dosdevices/c: to drive_c, z: to /):
  // resolved here, so that what the user browses to carries its real path.
  const std::filesystem::path native(fs.native_path(directory));
  // weakly_canonical resolves links in the part of the path that exists and keeps the rest as
  // written. If it reports an error, the unresolved native path is used instead.
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(native, error);
  return text_of(error ? native.string() : real.string());
}

QString qt_filter(const std::string& filter) {
  QStringList entries;
  for (const commands::filter_entry& entry : commands::filter_entries(filter)) {
    QStringList patterns;
    // A *.* pattern becomes *, so names without a dot match as well.
    for (const std::string& pattern : entry.patterns)
      patterns << (pattern == "*.*" ? QStringLiteral("*") : text_of(pattern));
    entries << text_of(entry.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

open_dialog_settings settings_of(const commands::file_dialog_component& component, const platform::files& fs) {
  return {text_of(component.title), qt_filter(component.filter), text_of(component.default_suffix),
          real_start_directory(component.initial_dir, fs)};
}

void qt_main_window::set_status(const std::string& text) { parts_.status.set_text(text); }

std::string qt_main_window::status() const { return parts_.status.text(); }

// Copies the label's current font and changes only its italic flag, so family and size stay as
// they are.
void qt_main_window::set_file_label(const std::string& text, bool italic) {
  QFont font = parts_.file_label.font();
  font.setItalic(italic);
  parts_.file_label.setFont(font);
  parts_.file_label.setText(text_of(text));
}

void qt_main_window::set_save_enabled(bool enabled) { parts_.save_button.setEnabled(enabled); }

bool qt_main_window::save_enabled() const { return parts_.save_button.isEnabled(); }

void qt_main_window::show_message(const std::string& text) {
  dialogs_.show_box(&parts_.form, box_kind::message, app_title, text_of(text));
}

void qt_main_window::show_report(const std::string& text, const std::string& caption) {
  dialogs_.show_box(&parts_.form, box_kind::report, text_of(caption), text_of(text));
}

void qt_main_window::show_error(const std::string& text) {
  dialogs_.show_box(&parts_.form, box_kind::error, app_title, text_of(text));
}

platform::answer qt_main_window::ask(const platform::question& q) { return dialogs_.ask(&parts_.form, q); }

// The start directory comes from the component. A cancelled choice leaves the component's path
// unchanged and returns nullopt.
std::optional<std::string> qt_main_window::choose_directory() {
  commands::directory_dialog_component& dialog = parts_.directory_dialog;
  const std::string& start = dialog.start();
  const auto chosen =
      dialogs_.choose_directory(&parts_.form, text_of(dialog.caption), real_start_directory(start, fs_));
  if (!chosen) return std::nullopt;
  dialog.path = chosen->toStdString();
  return dialog.path;
}

std::optional<std::string> qt_main_window::choose_replacement_file() {
  commands::file_dialog_component& dialog = parts_.replacement_dialog;
  const auto chosen = dialogs_.open_file(&parts_.form, settings_of(dialog, fs_));
  if (!chosen) return std::nullopt;
  dialog.file_name = chosen->toStdString();
  return dialog.file_name;
}

// Shows done out of total on the bar, hiding it when there is nothing to count.
void qt_main_window::show_progress(std::int64_t done, std::int64_t total) {
  QProgressBar& bar = parts_.progress;
  // A total of zero or less hides the bar and paints nothing.
  if (total <= 0) {
    bar.hide();
    return;
  }
  // The bar counts in int: scale to a thousand steps, whatever the units.
  const std::int64_t clamped = std::clamp<std::int64_t>(done, 0, total);
  // Done is clamped to 0..total first, so the value stays within 0..1000. For example, done 2500
  // of total 10000 gives 250. Long double keeps done*1000 from overflowing a 64-bit integer on
  // very large totals.
  const int value = static_cast<int>(static_cast<long double>(clamped) * 1000 / static_cast<long double>(total));
  bar.setRange(0, 1000);
  bar.setValue(value);
  if (!bar.isVisible()) bar.show();
  // An invalid timer means the bar has never been forced to paint, so the first call paints at
  // once. After that it paints at most once per 33 ms; calls in between only set the value.
  if (!progress_painted_.isValid() || progress_painted_.elapsed() >= 33) {
    bar.repaint();  // the command does not return to the event loop meanwhile
    progress_painted_.start();
    paint_while_busy();
  }
}

}  // namespace ui
