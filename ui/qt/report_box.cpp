/*
 * Builds the report dialog. common::report_lines splits the text into labelled lines, and their
 * column widths are measured with the view's own font metrics. fill then lays the lines into a
 * borderless two-column QTextTable inside a read-only QTextEdit. The view is sized to the measured
 * natural width, capped by the screen, and to the height of the laid-out document. The dialog's
 * layout is fixed to that size. The caller owns the returned dialog.
 */
#include "ui/qt/report_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ui/common/report_lines.h"

namespace ui::qt {

namespace {

// The report's lines in Qt's texts.
struct text_line {
  QString label;
  QString value;
  // When true, the value gets its own cell in the second column. When false, only the label is
  // written and it spans both columns.
  bool split = false;
};

// Converts each line in order, so row n of the table is line n of the report.
std::vector<text_line> lines_of(const std::vector<common::report_line>& lines) {
  std::vector<text_line> texts;
  for (const common::report_line& line : lines)
    texts.push_back({QString::fromStdString(line.label), QString::fromStdString(line.value), line.split});
  return texts;
}

// Adds one table row per line. The label column is fixed at label_width pixels, and the value
// column takes the rest of the full-width table.
void fill(QTextDocument& document, const std::vector<text_line>& lines, int label_width) {
  QTextCursor cursor(&document);
  QTextTableFormat format;
  format.setBorder(0);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
  format.setCellPadding(0);
  format.setCellSpacing(0);
  format.setMargin(0);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  format.setColumnWidthConstraints(
      {QTextLength(QTextLength::FixedLength, label_width), QTextLength(QTextLength::VariableLength, 0)});
  QTextTable* table = cursor.insertTable(static_cast<int>(lines.size()), 2, format);
  for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
    const text_line& line = lines[static_cast<std::size_t>(row)];
    table->cellAt(row, 0).firstCursorPosition().insertText(line.label);  // plain text, never markup
    // A line without a split has its label cell merged across both columns, so its text wraps over
    // the whole width.
    if (line.split)
      table->cellAt(row, 1).firstCursorPosition().insertText(line.value);
    else
      table->mergeCells(row, 0, 1, 2);
  }
}

}  // namespace

std::unique_ptr<QDialog> report_box(QWidget* parent, const QString& caption, const QString& text) {
  auto box = std::make_unique<QDialog>(parent);
  box->setWindowTitle(caption);

  // The QTextEdit is parented to the dialog, so it is destroyed with the returned unique_ptr.
  auto* view = new QTextEdit(box.get());
  view->setObjectName(QStringLiteral("report"));
  view->setReadOnly(true);
  view->setAcceptRichText(false);
  view->setFrameStyle(QFrame::NoFrame);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);  // paths may have no blank to break at
  QPalette palette = view->palette();
  // The text area's background takes the dialog's window colour, so the report reads as part of
  // the box rather than as a field.
  palette.setColor(QPalette::Base, box->palette().color(QPalette::Window));
  view->setPalette(palette);
  view->document()->setDocumentMargin(0);

  // Measures with the view's font, so the computed label width matches what the document actually
  // lays out.
  const QFontMetrics metrics(view->font());
  const std::vector<common::report_line> report = common::report_lines(text.toStdString());
  const common::report_columns widths = common::columns_of(
      report, [&](const std::string& part) { return metrics.horizontalAdvance(QString::fromStdString(part)); },
      metrics.averageCharWidth());
  fill(*view->document(), lines_of(report), widths.label);

  // As wide as the longest line, within the screen; as high as the text.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // Leaves 64 by 160 pixels of the available screen for the frame, margins and button. With no
  // screen found, it falls back to 1024 by 600.
  const QSize room = screen ? screen->availableGeometry().size() - QSize(64, 160) : QSize(1024, 600);
  const int width = common::report_text_width(widths.natural, 8, room.width());
  view->setFixedWidth(width);
  // The document gets the final width before its height is read, so the height reflects the
  // wrapping at that width.
  view->document()->setTextWidth(width);
  const int height = static_cast<int>(view->document()->size().height()) + 4;
  // The height is capped at the room's height, but the cap never falls below 120. For example, a
  // 900 pixel document in 600 pixels of room gets 600 and scrolls, and with only 80 pixels of room
  // the cap is 120.
  view->setFixedHeight(std::min(height, std::max(120, room.height())));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
  QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
  auto* layout = new QVBoxLayout(box.get());
  layout->setContentsMargins(12, 8, 12, 10);
  layout->addWidget(view);
  layout->addWidget(buttons);
  // SetFixedSize makes the dialog take its layout's size hint and stay at that size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Focus starts on OK, so Enter closes the box.
  buttons->button(QDialogButtonBox::Ok)->setFocus();
  return box;
}

}  // namespace ui::qt
