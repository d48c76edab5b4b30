/*
 * Builds the main window from the common form, menu and key tables, and routes every widget event
 * into commands::main_form's handlers through run_handler or guarded. The constructor creates the
 * model before the components so the list view can take it. It builds the widgets before status_,
 * list_ and window_ wrap them, and only then runs FormCreate. Timer1, the file watcher and its
 * single-shot timer, the buttons, the menu actions and the shortcuts all call handlers of the
 * shared form. The overrides give those handlers dialogs, the splash, file watching and the
 * window's seams, and drops are handed on only after the drag has ended.
 */
#include "ui/qt/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <functional>

#include "platform/files.h"
#include "platform/seams.h"
#include "ui/common/entry_rows.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/dialog_components.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/entry_list_model.h"
#include "ui/qt/entry_list_view.h"
#include "ui/qt/list_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/marker_delegate.h"
#include "ui/qt/status_line.h"
#include "ui/qt/window_font.h"

TForm1* Form1 = nullptr;

namespace common = ui::common;

namespace {

QString latin1(const char* text) { return QString::fromLatin1(text); }
// The view's size is passed explicitly, since a string_view need not end in a terminating null.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
// The common rect's left, top, width and height map one to one onto QRect's x, y, width and
// height.
QRect qt_rect(const common::rect& place) { return {place.left, place.top, place.width, place.height}; }

}  // namespace

TForm1::TForm1(ui::qt::dialogs& boxes, platform::files& fs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(boxes),
      fs_(fs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ui::qt::app_title);
  setFont(ui::qt::window_font());
  // The components are placed at fixed table positions, so the window keeps the table's size.
  setFixedSize(common::form_width, common::form_height);
  setAcceptDrops(true);  // an archive dropped on the window is opened

  // Timer1 counts from the window's creation; its first tick shows the splash.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(common::timer1_interval_ms);
  Timer1->start();
  // Connecting after start is fine, because no timeout is delivered before the event loop runs.
  connect(Timer1, &QTimer::timeout, this, [this] { run_handler(&commands::main_form::Timer1Timer); });

  edit_watcher_ = new QFileSystemWatcher(this);
  edit_timer_ = new QTimer(this);
  // Single-shot, and each call to watch_edits that asks for it restarts the timer, so the handler
  // runs 100 ms after the last such call.
  edit_timer_->setSingleShot(true);
  edit_timer_->setInterval(100);
  const auto look_at_edits = [this] { run_handler(&commands::main_form::EditedFilesChanged); };
  connect(edit_watcher_, &QFileSystemWatcher::fileChanged, this, look_at_edits);
  // Both watcher signals and the timer run the same handler; a folder change is how a file that
  // was replaced by a rename gets noticed.
  connect(edit_watcher_, &QFileSystemWatcher::directoryChanged, this, look_at_edits);
  connect(edit_timer_, &QTimer::timeout, this, look_at_edits);

  // The model must exist before the loop below, because the list component's case hands it to the
  // view.
  model_ = new ui::qt::entry_list_model(state_, this);
  // Components are built in table order, so components_[k] is the widget of form_components[k],
  // and set_tab_order depends on this.
  for (const common::form_component& component : common::form_components) build_component(component);
  build_popup_menu();
  set_tab_order();
  connect_keys();

  // These wrappers take references to StatusText, ListBox, Label_File, the save button and
  // Progress, so they can only be made after the loop has built those widgets.
  status_ = std::make_unique<ui::qt::status_line>(*StatusText);
  list_ = std::make_unique<ui::qt::list_box>(*ListBox, *model_);
  window_ = std::make_unique<ui::qt::main_window>(
      *this, ui::qt::main_window_parts{*this, *status_, *Label_File, *button(common::save_button), *Progress},
      dialogs_);
  // The welcome text is set before FormCreate runs, so FormCreate can replace it.
  window_->set_status(commands::welcome_text);
  guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

platform::list_box& TForm1::list() { return *list_; }

// Finds a button by the object name that build_component gave it, searching all of this window's
// descendants.
QPushButton* TForm1::button(std::string_view name) const { return findChild<QPushButton*>(latin1(name)); }

QAction* TForm1::menu_item(std::string_view name) const {
  // Returns nullptr until build_popup_menu has created the menu.
  return PopupMenu ? PopupMenu->findChild<QAction*>(latin1(name)) : nullptr;
}

QMenu* TForm1::submenu(std::string_view name) const {
  return PopupMenu ? PopupMenu->findChild<QMenu*>(latin1(name)) : nullptr;
}

void TForm1::build_component(const common::form_component& component) {
  const QString caption = latin1(component.caption);
  QWidget* widget = nullptr;
  // The label, list and status-bar cases fill the public pointers, so if the table holds more than
  // one of a kind, the pointer keeps the last one built.
  switch (component.kind) {
    case common::component_kind::label:
      Label_File = new QLabel(caption, this);
      Label_File->setTextFormat(Qt::PlainText);
      Label_File->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      Label_File->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      Label_File->setLineWidth(1);
      Label_File->setAutoFillBackground(true);
      Label_File->setBackgroundRole(QPalette::Light);
      widget = Label_File;
      break;
    case common::component_kind::button: {
      auto* push_button = new QPushButton(caption, this);
      // Enter and keypad Enter press the focused button, as Space does.
      push_button->setAutoDefault(true);
      // The table's handler is copied into the lambda, so the click runs it even though the table
      // entry is not kept.
      connect(push_button, &QPushButton::clicked, this, [this, click = component.click] { run_handler(click); });
      widget = push_button;
      break;
    }
    case common::component_kind::list:
      ListBox = new ui::qt::entry_list_view(this);
      ListBox->setModel(model_);
      // The delegate is parented to ListBox, which therefore owns it.
      ListBox->setItemDelegateForColumn(common::marker_column, new ui::qt::marker_delegate(ListBox));
      // Applied after setModel, so the columns it sizes already exist.
      ListBox->apply_column_table();
      connect(ListBox, &ui::qt::entry_list_view::context_menu_requested, this, &TForm1::show_popup_menu);
      connect(ListBox, &ui::qt::entry_list_view::report_requested, this, [this] { run_handler(common::list_activated); });
      connect(ListBox, &ui::qt::entry_list_view::drag_requested, this, &TForm1::drag_rows_out);
      connect(ListBox, &ui::qt::entry_list_view::files_dropped, this, [this](const QStringList& paths, int row) {
        drop_later(paths, commands::drop_place::list, row);
      });
      connect(ListBox, &ui::qt::entry_list_view::text_typed, this,
              [this](const QString& text) { guarded([&] { ListBoxTyped(text.toStdString()); }); });
      widget = ListBox;
      break;
    case common::component_kind::status_bar:
      StatusBar = new QStatusBar(this);
      StatusBar->setSizeGripEnabled(false);
      StatusText = new QLabel(StatusBar);
      StatusText->setObjectName(QStringLiteral("StatusText"));
      StatusText->setTextFormat(Qt::PlainText);
      // A stretch of 1 gives the text all the width that the permanent progress bar leaves free.
      StatusBar->addWidget(StatusText, 1);
      Progress = new QProgressBar(StatusBar);
      Progress->setObjectName(QStringLiteral("Progress"));
      Progress->setFixedSize(160, 13);
      Progress->setTextVisible(false);
      // The progress bar starts hidden, and it is part of window_'s parts.
      Progress->hide();
      StatusBar->addPermanentWidget(Progress);
      widget = StatusBar;
      break;
  }
  // The object name is what button(), findChild and the tab order later rely on.
  widget->setObjectName(latin1(component.name));
  widget->setGeometry(qt_rect(component.place));
  widget->setEnabled(component.enabled);
  if (component.italic) {
    QFont italic = font();
    italic.setItalic(true);
    widget->setFont(italic);
  }
  // A negative tab order keeps the widget out of keyboard focus altogether.
  if (component.tab_order < 0) widget->setFocusPolicy(Qt::NoFocus);
  components_.push_back(widget);
}

void TForm1::build_popup_menu() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  for (const common::popup_item& item : common::popup_items) {
    // A submenu is found by name among the items already built, so in popup_items a submenu must
    // come before the items that go inside it.
    QMenu* parent = item.parent ? submenu(item.parent) : PopupMenu;
    const QString caption = latin1(item.caption);
    switch (item.kind) {
      case common::item_kind::separator: parent->addSeparator()->setObjectName(latin1(item.name)); break;
      case common::item_kind::submenu: {
        QMenu* menu = parent->addMenu(caption);
        menu->setObjectName(latin1(item.name));
        // The shared placer filters each submenu's events to position it beside its parent.
        menu->installEventFilter(&submenu_placer_);
        break;
      }
      case common::item_kind::command: {
        QAction* action = parent->addAction(caption);
        action->setObjectName(latin1(item.name));
        action->setEnabled(item.starts_enabled);
        connect(action, &QAction::triggered, this, [this, click = item.click] { run_handler(click); });
        // Command items are kept so enable_popup_items can re-evaluate them each time the menu
        // opens.
        commands_.emplace_back(&item, action);
        break;
      }
    }
  }
  // Enabling is recomputed on every opening, from the selection current at that moment.
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { guarded([this] { enable_popup_items(); }); });
}

void TForm1::set_tab_order() {
  const auto widget_of = [this](const common::form_component* component) {
    // Pointer difference gives the component's index in the table, and that index is also its
    // position in components_.
    return components_[static_cast<std::size_t>(component - common::form_components)];
  };
  const auto order = common::focus_order();
  // Chains neighbours in order: for a, b, c it sets a before b and b before c.
  for (std::size_t k = 1; k < order.size(); ++k) setTabOrder(widget_of(order[k - 1]), widget_of(order[k]));
}

void TForm1::connect_keys() {
  // Keyboard ways beside the table's: the menu key or Shift+F10 open the
  // context menu, Enter or a double-click on a row report (entry_list_view).
  for (const common::key_binding& key : common::control_keys) {
    // The table's letter is taken as a Qt key code and combined with Ctrl.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(key.letter)), this);
    connect(shortcut, &QShortcut::activated, this, [this, handler = key.handler] { run_handler(handler); });
  }
  for (const common::function_key_binding& key : common::function_keys) {
    // Qt's F-key codes are consecutive, so number 1 gives F1 and number 5 gives F5.
    auto* shortcut = new QShortcut(QKeySequence(static_cast<int>(Qt::Key_F1) + key.number - 1), this);
    connect(shortcut, &QShortcut::activated, this, [this, handler = key.handler] { run_handler(handler); });
  }
}

void TForm1::run_handler(common::form_handler handler) {
  // Called on the shared form itself: the handler is a member of that class.
  guarded([this, handler] { std::invoke(handler, static_cast<commands::main_form&>(*this)); });
}

void TForm1::show_popup_menu(const QPoint& global_position) {
  // A disabled list gets no menu at all.
  if (ListBox->isEnabled()) PopupMenu->popup(global_position);  // aboutToShow runs PopupMenuPopup
}

void TForm1::enable_popup_items() {
  const commands::popup_menu_state state = PopupMenuPopup();
  for (const auto& [item, action] : commands_) action->setEnabled(common::item_enabled(*item, state));
}

// Built afresh on each call from references to the files seam, the list wrapper and the window
// wrapper.
platform::seams TForm1::seams() { return platform::seams{fs_, *list_, *window_}; }

std::optional<std::string> TForm1::show_file_dialog(const commands::file_dialog_request& request) {
  const auto chosen = dialogs_.open_file(this, ui::qt::settings_of(request));
  // A cancelled dialog gives nullopt to the handler.
  if (!chosen) return std::nullopt;
  return ui::qt::chosen_path(*chosen);
}

std::optional<std::string> TForm1::show_directory_dialog(const std::string& caption, const std::string& start_dir) {
  const auto chosen =
      dialogs_.choose_directory(this, QString::fromStdString(caption), ui::qt::real_start_directory(start_dir));
  if (!chosen) return std::nullopt;
  return ui::qt::chosen_path(*chosen);
}

std::optional<std::size_t> TForm1::show_row_choice(const platform::row_choice& choice) {
  return dialogs_.choose_row(this, choice);
}

void TForm1::show_splash() {
  // Nothing is shown until set_splash has supplied a window.
  if (splash_) dialogs_.show_modal(splash_);
}

// Any modal widget in the application counts, not only this window's own boxes.
bool TForm1::modal_box_open() const { return QApplication::activeModalWidget() != nullptr; }

void TForm1::stop_timer() { Timer1->stop(); }

void TForm1::focus_list() { ListBox->setFocus(); }

void TForm1::close_window() { close(); }

std::string TForm1::program_file() const {
  return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString();
}

void TForm1::open_document(const std::string& native_path) {
  // The QPointer makes the failure callback do nothing if the window was destroyed first, and
  // native_path is copied into the lambda.
  QPointer<TForm1> form(this);
  dialogs_.open_document(QString::fromStdString(native_path), [form, native_path] {
    if (form) form->guarded([&] { form->document_not_opened(native_path); });
  });
}

void TForm1::watch_edits(const std::vector<std::string>& files, bool look_again_soon) {
  // A file that its editor replaced (written aside, then renamed) is a new
  // file: its folder's watch sees it, and it is watched anew.
  QStringList wanted;
  // An existing file is watched itself, and its folder is always watched. For example, /a/x and
  // /a/y give /a/x, /a/y and /a, since the duplicate /a is removed.
  for (const std::string& file : files) {
    const QString name = QString::fromStdString(file);
    if (QFileInfo::exists(name)) wanted << name;
    wanted << QFileInfo(name).absolutePath();
  }
  wanted.removeDuplicates();
  QStringList stale;
  // Watches that the new list no longer wants are dropped first.
  for (const QString& path : edit_watcher_->files() + edit_watcher_->directories())
    if (!wanted.contains(path)) stale << path;
  if (!stale.isEmpty()) edit_watcher_->removePaths(stale);
  QStringList fresh;
  // Only paths not already watched are added.
  for (const QString& path : wanted)
    if (!edit_watcher_->files().contains(path) && !edit_watcher_->directories().contains(path)) fresh << path;
  if (!fresh.isEmpty()) edit_watcher_->addPaths(fresh);
  if (look_again_soon) edit_timer_->start();
}

std::optional<std::string> TForm1::ask_find_text(const std::string& text) {
  const auto typed = dialogs_.ask_text(this, latin1(commands::find_box_caption), QString::fromStdString(text));
  if (!typed) return std::nullopt;
  return typed->toStdString();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Accepts only drags that come from elsewhere and carry local files; rows dragged out of this
  // list are not taken back in.
  if (event->source() != ListBox && !ui::qt::dropped_local_files(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QStringList paths = ui::qt::dropped_local_files(event->mimeData());
  if (event->source() == ListBox || paths.isEmpty()) return;
  event->acceptProposedAction();
  // An archive is opened as a confirmed choice in OpenDialog1 would be.
  drop_later(paths, commands::drop_place::elsewhere, -1);
}

void TForm1::drop_later(const QStringList& paths, commands::drop_place place, int row) {
  std::vector<std::string> files;
  for (const QString& path : paths) files.push_back(ui::qt::chosen_path(path));
  // A negative row means the drop was not on a row.
  const std::optional<std::size_t> on_row = row >= 0 ? std::optional<std::size_t>(row) : std::nullopt;
  // Once the drop has ended: the dragging program is not kept waiting by a message box.
  QMetaObject::invokeMethod(
      this, [this, files, place, on_row] { guarded([&] { FilesDropped(files, place, on_row); }); },
      Qt::QueuedConnection);
}

void TForm1::drag_rows_out() {
  std::vector<std::string> files;
  // The shared handler writes the selected entries out as files; if it returns none, no drag
  // starts.
  guarded([&] { files = ListBoxStartDrag(); });
  if (files.empty()) return;
  QList<QUrl> urls;
  for (const std::string& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file));
  auto* data = new QMimeData;
  data->setUrls(urls);
  // exec runs the drag until the drop ends and offers copying only; the QMimeData is handed over
  // to the QDrag.
  auto* drag = new QDrag(ListBox);
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // FormCloseQuery runs for its effects only, since nothing here reads a result that could stop
  // the close.
  guarded([this] { FormCloseQuery(); });
  event->accept();  // the close goes ahead in every case; unsaved marks are dropped
}
