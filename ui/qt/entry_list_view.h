#pragma once
// The entry list on screen: a table view with the rows and the header of the
// column table, whose sections each keep their own width limits, extended selection,
// and the keyboard's ways to the context menu and the entry report.
#include <QStringList>
#include <QTableView>
#include <utility>

#include "ui/common/entry_rows.h"

class QMimeData;

namespace ui::qt {

class run_selection_model;

// The one local file or folder that a drag carries; empty when it carries anything else.
QStringList dropped_local_files(const QMimeData* data);

class entry_list_view : public QTableView {
  Q_OBJECT
 public:
  explicit entry_list_view(QWidget* parent = nullptr);

  // The sections' widths of the column table (ui/common/entry_rows.h),
  // fitted to the view's font, each kept within its limits while the user
  // drags its border. Once a model is set.
  void apply_column_table();
  const common::column_table& sections() const { return sections_; }

  // The view keeps its selection in a run_selection_model, made with each model.
  void setModel(QAbstractItemModel* model) override;
  run_selection_model& row_selection() const;

 signals:
  // The context menu is asked for at a global position (mouse, menu key, Shift+F10).
  void context_menu_requested(const QPoint& global_position);
  // Enter on the list, or a double-click on a row.
  void report_requested();
  // Letters typed in the list, for the type-ahead.
  void text_typed(const QString& text);
  // Local files dropped on the list, on `row` or below the rows (-1).
  void files_dropped(const QStringList& paths, int row);
  // The user begins to drag the selected rows out.
  void drag_requested();

 public:
  // The view's own search is replaced by the form's type-ahead.
  void keyboardSearch(const QString& search) override { emit text_typed(search); }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPoint keyboard_menu_position() const;
  // The first and last row in sight, with one more on each side.
  std::pair<int, int> rows_in_sight() const;
  void keep_section_in_limits(int section, int old_width, int new_width);

  common::column_table sections_ = common::columns;
};

}  // namespace ui::qt
