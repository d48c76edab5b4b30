#pragma once
// The window's dialog components (commands/form_dialogs.h) as Qt shows them:
// filters in Qt's form, directories native with their links resolved.
#include <QString>
#include <string>

#include "commands/form_dialogs.h"
#include "ui/dialogs.h"

namespace platform {
class files;
}

namespace ui {

// "Qel PAK Archive|*.pak;*.pk1" as Qt writes it: "Qel PAK Archive (*.pak *.pk1)".
// "*.*" becomes "*", so that names without a dot are listed too.
QString qt_filter(const std::string& filter);

// The settings a dialog is shown with, its directory made native.
open_dialog_settings settings_of(const commands::file_dialog_component& component, const platform::files& fs);

// A dialog's starting directory as a native path with its links resolved;
// empty for none.
QString real_start_directory(const std::string& directory, const platform::files& fs);

}  // namespace ui
