/*
 * A QTableView set up as a list of uniform rows, with no grid, no editing and whole-row extended
 * selection. Its Qt selection model is replaced by a run_selection_model that is told which rows
 * are in sight on each scroll and resize. Column widths come from the shared column table fitted
 * to the font, and user resizes are held within each column's limits. Keyboard, mouse and drag
 * input become signals for the form: context menu, report, typed text, files dropped and drag out.
 * Qt's own drag and search are not used.
 */
#include "ui/qt/entry_list_view.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "ui/common/entry_rows.h"
#include "ui/qt/run_selection_model.h"

namespace ui::qt {

entry_list_view::entry_list_view(QWidget* parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setSortingEnabled(false);
  setTabKeyNavigation(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // Rows drag out as files; files dropped in are the form's to handle.
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // A drop reports the row it landed on rather than inserting there, so no indicator line is
  // drawn.
  setDropIndicatorShown(false);

  QHeaderView* rows = verticalHeader();
  rows->hide();
  // Equal minimum and default sizes, with Fixed mode, keep every row exactly row_height tall.
  rows->setMinimumSectionSize(common::row_height);
  rows->setDefaultSectionSize(common::row_height);
  rows->setSectionResizeMode(QHeaderView::Fixed);  // uniform rows: no per-row sizes for a million rows

  QHeaderView* header = horizontalHeader();
  header->setFixedHeight(common::header_height);
  header->setHighlightSections(false);
  header->setSectionsMovable(false);
  header->setStretchLastSection(false);
  // These broad header bounds let keep_section_in_limits apply each column's own limits.
  header->setMinimumSectionSize(1);
  header->setMaximumSectionSize(10000);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Every resize, by the user or by code, passes through keep_section_in_limits.
  connect(header, &QHeaderView::sectionResized, this, &entry_list_view::keep_section_in_limits);

  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // A double-click on empty space below the rows gives an invalid index and asks for nothing.
    if (index.isValid()) emit report_requested();
  });
}

void entry_list_view::apply_column_table() {
  // A cell's text stands within the delegate's margin on either side, and a
  // text wider than what is left is cut with "...".
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const QFontMetrics metrics(font());
  sections_ = common::fitted_columns(
      [&](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
      },
      2 * margin + 2);
  QHeaderView* header = horizontalHeader();
  for (int section = 0; section < common::column_count; ++section) {
    header->resizeSection(section, sections_[static_cast<std::size_t>(section)].width);
    // Columns the table marks as fixed width cannot be dragged wider or narrower.
    if (common::fixed_width(section)) header->setSectionResizeMode(section, QHeaderView::Fixed);
  }
}

void entry_list_view::setModel(QAbstractItemModel* model) {
  // QTableView::setModel makes its own selection model, which is swapped out at once.
  QTableView::setModel(model);
  QItemSelectionModel* made_by_qt = selectionModel();
  // The new model asks rows_in_sight for the visible range whenever it needs it.
  setSelectionModel(new run_selection_model(model, [this] { return rows_in_sight(); }, this));
  delete made_by_qt;  // not shared with any other view
}

run_selection_model& entry_list_view::row_selection() const {
  // Valid only after setModel has installed the run_selection_model; before that, the cast is of
  // the wrong type.
  return *static_cast<run_selection_model*>(selectionModel());
}

std::pair<int, int> entry_list_view::rows_in_sight() const {
  const int rows = model() ? model()->rowCount() : 0;
  // An empty model gives the empty range {0,-1}.
  if (rows == 0) return {0, -1};
  const int top = rowAt(0);
  const int bottom = rowAt(viewport()->height() - 1);
  // Example: with 100 rows, a top row of 10 and a bottom row of 30, the range is {9,31}. If no row
  // is at the bottom edge because the rows end above it, the range ends at the last row. If no row
  // is at the top, it starts at row 0.
  return {std::max(top < 0 ? 0 : top - 1, 0), bottom < 0 ? rows - 1 : std::min(bottom + 1, rows - 1)};
}

QModelIndex entry_list_view::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // Home and End go to the first and last row, as in a list; a table would
  // go to the first and last cell of the row.
  if (action == MoveHome || action == MoveEnd) modifiers |= Qt::ControlModifier;
  // With Control added, QTableView moves to the first or last row rather than to the row's first
  // or last cell.
  return QTableView::moveCursor(action, modifiers);
}

void entry_list_view::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // Only vertical scrolling changes which rows are in sight.
  if (dy != 0 && model()) row_selection().show_rows_in_sight();
}

void entry_list_view::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // A taller or shorter viewport shows a different set of rows.
  if (model()) row_selection().show_rows_in_sight();
}

void entry_list_view::keep_section_in_limits(int section, int, int new_width) {
  // Resizing to the kept width runs this slot again, and then the widths match and it stops.
  const int kept = common::kept_width(sections_, section, new_width);
  if (kept != new_width) horizontalHeader()->resizeSection(section, kept);
}

QPoint entry_list_view::keyboard_menu_position() const {
  // Under the focused row when it is in sight, else the list's top left corner.
  const QRect row = visualRect(currentIndex());
  // With no current index, visualRect is invalid and the corner is used.
  const QPoint local = row.isValid() && viewport()->rect().intersects(row) ? row.bottomLeft() : QPoint(0, 0);
  return viewport()->mapToGlobal(local);
}

void entry_list_view::contextMenuEvent(QContextMenuEvent* event) {
  // A mouse request uses the pointer's global position as given.
  emit context_menu_requested(event->reason() == QContextMenuEvent::Keyboard ? keyboard_menu_position()
                                                                              : event->globalPos());
  event->accept();
}

void entry_list_view::keyPressEvent(QKeyEvent* event) {
  // Shift alone: Shift with any other modifier falls through to the table.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    emit context_menu_requested(keyboard_menu_position());
    event->accept();
    return;
  }
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    emit report_requested();
    event->accept();
    return;
  }
  // Other keys reach the table, whose typed letters arrive through keyboardSearch as text_typed.
  QTableView::keyPressEvent(event);
}

QStringList dropped_local_files(const QMimeData* data) {
  QStringList paths;
  // Exactly one URL is accepted; none, several, or any other kind of data gives an empty list.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return paths;
  for (const QUrl& url : data->urls()) {
    // A URL that is not a local file empties the result.
    if (!url.isLocalFile()) return {};
    paths << url.toLocalFile();
  }
  return paths;
}

// Qt's own drag is never started; the form is asked to begin one.
void entry_list_view::startDrag(Qt::DropActions) { emit drag_requested(); }

void entry_list_view::dragEnterEvent(QDragEnterEvent* event) {
  // The list's own rows dragged back onto it are no replacement.
  if (event->source() != this && !dropped_local_files(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

void entry_list_view::dragMoveEvent(QDragMoveEvent* event) {
  // The same test as on enter, so the drop stays accepted while the pointer moves over the view.
  if (event->source() != this && !dropped_local_files(event->mimeData()).isEmpty())
    event->acceptProposedAction();
  else
    event->ignore();
}

void entry_list_view::dropEvent(QDropEvent* event) {
  const QStringList paths = dropped_local_files(event->mimeData());
  // Drops of the view's own rows, or of anything other than one local file, are ignored.
  if (event->source() == this || paths.isEmpty()) return event->ignore();
  event->acceptProposedAction();
  const QModelIndex under = indexAt(event->position().toPoint());
  // The drop point is in viewport coordinates. Below the last row, indexAt is invalid and the row
  // is -1.
  emit files_dropped(paths, under.isValid() ? under.row() : -1);
}

}  // namespace ui::qt
