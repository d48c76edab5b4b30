/*
 * Builds the row-choice dialog from a platform::row_choice: a caption, a wrapped plain-text label,
 * a flat QTreeWidget with one top-level item per row, and OK and Cancel. A proposed row that is in
 * range starts as the current item. Activating a row or pressing OK accepts the dialog, and
 * chosen() reads back the position of the current item.
 */
#include "ui/qt/row_choice_box.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui::qt {

row_choice_box::row_choice_box(QWidget* parent, const platform::row_choice& choice) : QDialog(parent) {
  setObjectName("row_choice_box");
  setWindowTitle(QString::fromStdString(choice.caption));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QString::fromStdString(choice.text), this);
  text->setWordWrap(true);
  // Plain text, so any markup characters in the text show as they are.
  text->setTextFormat(Qt::PlainText);
  layout->addWidget(text);

  table_ = new QTreeWidget(this);
  table_->setObjectName("rows");
  // No root decoration, because every item is top level and the tree is shown as a flat table.
  table_->setRootIsDecorated(false);
  table_->setUniformRowHeights(true);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  QStringList headers;
  for (const std::string& column : choice.columns) headers << QString::fromStdString(column);
  // The number of header labels sets the table's column count, which later sizes each item's
  // cells.
  table_->setHeaderLabels(headers);
  for (const auto& row : choice.rows) {
    QStringList cells;
    for (const std::string& cell : row) cells << QString::fromStdString(cell);
    auto* item = new QTreeWidgetItem(table_, cells);
    // Numbers read best against the right edge; the date is fixed-width anyway.
    for (int column = 0; column < item->columnCount(); ++column)
      if (column != 1) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  // Columns are sized to their contents here, before their widths are summed for the dialog width
  // below.
  for (int column = 0; column < table_->columnCount(); ++column) table_->resizeColumnToContents(column);
  table_->header()->setStretchLastSection(false);
  // A proposed index past the last row leaves no current item, so chosen() returns nullopt unless
  // the user picks a row.
  if (choice.proposed < choice.rows.size()) {
    QTreeWidgetItem* proposed = table_->topLevelItem(static_cast<int>(choice.proposed));
    table_->setCurrentItem(proposed);
    table_->scrollToItem(proposed);
  }
  // itemActivated fires on a double-click or Enter, which accepts the dialog with that row
  // current.
  connect(table_, &QTreeWidget::itemActivated, this, [this] { accept(); });
  layout->addWidget(table_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  int width = 0;
  for (int column = 0; column < table_->columnCount(); ++column) width += table_->columnWidth(column);
  // The width is the sum of the columns plus 60, at least 480. For example, columns of 120, 200
  // and 90 give 480, and columns summing to 500 give 560.
  resize(std::max(width + 60, 480), 320);
  table_->setFocus();
}

// Items were added in the order of choice.rows, so the top-level index is the row's index in that
// vector.
std::optional<std::size_t> row_choice_box::chosen() const {
  QTreeWidgetItem* item = table_->currentItem();
  if (!item) return std::nullopt;
  return static_cast<std::size_t>(table_->indexOfTopLevelItem(item));
}

}  // namespace ui::qt
