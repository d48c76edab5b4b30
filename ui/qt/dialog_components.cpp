#include "ui/qt/dialog_components.h"

#include <QStringList>
#include <filesystem>
#include <system_error>

namespace ui::qt {

namespace {
QString text_of(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

QString real_start_directory(const std::string& native_directory) {
  if (native_directory.empty()) return {};
  // A drive of the Wine prefix is a link (dosdevices/c: to drive_c, z: to /):
  // resolved here, so that what the user browses to carries its real path.
  const std::filesystem::path native(native_directory);
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(native, error);
  return text_of(error ? native.string() : real.string());
}

QString qt_filter(const std::string& filter) {
  QStringList entries;
  for (const commands::filter_entry& entry : commands::filter_entries(filter)) {
    QStringList patterns;
    for (const std::string& pattern : entry.patterns)
      patterns << (pattern == "*.*" ? QStringLiteral("*") : text_of(pattern));
    entries << text_of(entry.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

open_dialog_settings settings_of(const commands::file_dialog_request& request) {
  return {text_of(request.title), qt_filter(request.filter), text_of(request.default_suffix),
          real_start_directory(request.start_dir), request.to_save};
}

}  // namespace ui::qt
