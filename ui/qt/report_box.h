#pragma once
#include <QString>
#include <memory>

class QDialog;
class QWidget;

namespace ui::qt {

// The entry report's box, ready to be shown modally: the report as plain
// text in two columns, each line's label before its tabs and its value after
// them, so that a long value wraps within its own column; as wide as its
// longest line, up to the screen's width; selectable for copying; one OK
// button and no icon.
std::unique_ptr<QDialog> report_box(QWidget* parent, const QString& caption, const QString& text);

}  // namespace ui::qt
