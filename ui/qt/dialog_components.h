#pragma once
// The dialogs of commands::main_form as Qt shows them: filters in Qt's form,
// starting directories with their links resolved.
#include <QString>
#include <string>

#include "commands/form_dialogs.h"
#include "ui/qt/dialogs.h"

namespace ui::qt {

// "Qel PAK Archive|*.pak;*.pk1" as Qt writes it: "Qel PAK Archive (*.pak *.pk1)".
// "*.*" becomes "*", so that names without a dot are listed too.
QString qt_filter(const std::string& filter);

// The settings a file dialog is shown with.
open_dialog_settings settings_of(const commands::file_dialog_request& request);

// A native starting directory with its links resolved; empty for none.
QString real_start_directory(const std::string& native_directory);

}  // namespace ui::qt
