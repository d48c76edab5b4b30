/*
 * Builds the fixed-size main window by hand: it creates the file label, the open button, the entry
 * list over its model, the bottom buttons, the status bar with its hidden progress bar, and the
 * nested context menu. It then connects every signal to a handler of the shared
 * commands::main_form base through guarded. It also gives that base what it asks for: the seams,
 * the file dialog, the splash, the timer, list focus, closing and the program path. The
 * constructor's order matters, because the status, list and window adapters point at widgets that
 * must already exist, and FormCreate runs only after all of them are in place. A single local file
 * dropped on the window is opened after the drop has ended, and closing always goes ahead once
 * FormCloseQuery has run.
 */
#include "ui/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <functional>

#include "commands/popup_menu_state.h"
#include "platform/files.h"
#include "platform/seams.h"
#include "ui/Unit2.h"
#include "ui/dialogs.h"
#include "ui/entry_list_model.h"
#include "ui/entry_list_view.h"
#include "ui/marker_delegate.h"
#include "ui/qt_list_box.h"
#include "ui/qt_main_window.h"
#include "ui/status_line.h"
#include "ui/window_font.h"

// Starts null; the constructor here does not set it.
TForm1* Form1 = nullptr;

namespace {

// Each widget gets an object name so it can be found by name as well as through its member
// pointer, and the parent owns it under Qt's usual parent ownership.
QPushButton* push_button(QWidget* parent, const char* name, const QString& text, QRect geometry) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  // Enter and keypad Enter press the focused button, as Space does.
  button->setAutoDefault(true);
  return button;
}

// The menu owns the new action, and the action gets its object name in the same way as the
// widgets.
QAction* menu_item(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  return item;
}

QMenu* submenu(QMenu* menu, const char* name, const QString& caption) {
  QMenu* sub = menu->addMenu(caption);
  sub->setObjectName(QString::fromLatin1(name));
  return sub;
}

// Separators are named too, so every item of the menu, lines included, can be looked up by name.
QAction* separator(QMenu* menu, const char* name) {
  QAction* line = menu->addSeparator();
  line->setObjectName(QString::fromLatin1(name));
  return line;
}

}  // namespace

// CustomizeWindowHint with only the title and close hints leaves no minimize or maximize button,
// and the fixed-size hint stops resizing, to match the hard-coded child geometry.
TForm1::TForm1(ui::dialogs& boxes, platform::files& fs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(boxes),
      fs_(fs) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ui::app_title);
  setFont(ui::window_font());
  // 696 by 488 is the exact extent of the children: the status bar spans the full width and ends
  // at 469 + 19 = 488.
  setFixedSize(696, 488);
  setAcceptDrops(true);  // an archive dropped on the window is opened

  // Timer1 counts from the window's creation; its first tick shows the splash.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  // Ticks every 100 ms, but Timer1Timer is connected only in connect_handlers, and ticks arrive
  // only through the event loop once construction has returned.
  Timer1->start();

  // The three build steps must come before the adapters below, which keep references to
  // StatusText, ListBox, model_, Label_File, Button_save and Progress.
  build_components();
  build_popup_menu();
  set_tab_order();

  status_ = std::make_unique<ui::status_line>(*StatusText);
  list_ = std::make_unique<ui::qt_list_box>(*ListBox, *model_);
  // window_ refers to status_, so status_ must be made first.
  window_ = std::make_unique<ui::qt_main_window>(
      ui::main_window_parts{*this, *status_, *Label_File, *Button_save, *Progress, OpenDialog2, LMDDirDlg1}, dialogs_,
      fs_);
  status_->set_text(commands::welcome_text);

  connect_handlers();
  // Runs last, once the adapters and the connections exist, so anything FormCreate triggers finds
  // them ready.
  guarded([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// Valid only after the constructor has made list_.
platform::list_box& TForm1::list() { return *list_; }

void TForm1::build_components() {
  Label_File = new QLabel(QStringLiteral(" no file opened"), this);
  Label_File->setObjectName(QStringLiteral("Label_File"));
  Label_File->setGeometry(8, 8, 625, 25);
  Label_File->setTextFormat(Qt::PlainText);
  Label_File->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Label_File->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Label_File->setLineWidth(1);
  Label_File->setAutoFillBackground(true);
  Label_File->setBackgroundRole(QPalette::Light);
  // A copy of the window font, so only this label turns italic.
  QFont italic = font();
  italic.setItalic(true);
  Label_File->setFont(italic);

  Button_Open = push_button(this, "Button_Open", QStringLiteral("Open..."), {632, 8, 57, 25});

  // The model reads state_, and the view below shows it.
  model_ = new ui::entry_list_model(state_, this);
  ListBox = new ui::entry_list_view(this);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  ListBox->setGeometry(8, 40, 680, 385);
  ListBox->setModel(model_);
  ListBox->setItemDelegateForColumn(ui::entry_list_model::marker_column, new ui::marker_delegate(ListBox));
  ListBox->set_section_limits(ui::entry_list_model::marker_column, 16, 16, 16);
  ListBox->set_section_limits(ui::entry_list_model::path_column, 260, 200, 10000);
  ListBox->set_section_limits(ui::entry_list_model::name_column, 190, 190, 10000);
  ListBox->set_section_limits(ui::entry_list_model::size_column, 65, 65, 10000);
  ListBox->set_section_limits(ui::entry_list_model::type_column, 110, 110, 10000);
  // While the view is disabled, show_popup_menu also refuses to open the context menu.
  ListBox->setEnabled(false);  // until the first archive is loaded

  Button_save = push_button(this, "Button_save", QStringLiteral("Save changes"), {8, 436, 113, 25});
  Button_save->setEnabled(false);
  Button_Readme = push_button(this, "Button_Readme", QStringLiteral("Read me"), {436, 436, 75, 25});
  Button_About = push_button(this, "Button_About", QStringLiteral("About"), {524, 436, 75, 25});
  Button_Exit = push_button(this, "Button_Exit", QStringLiteral("Exit"), {612, 436, 75, 25});

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setGeometry(0, 469, 696, 19);
  StatusBar->setSizeGripEnabled(false);
  StatusText = new QLabel(StatusBar);
  StatusText->setObjectName(QStringLiteral("StatusText"));
  StatusText->setTextFormat(Qt::PlainText);
  // The stretch factor of 1 lets the text take all the spare width, while the progress bar sits at
  // the right as a permanent widget.
  StatusBar->addWidget(StatusText, 1);
  Progress = new QProgressBar(StatusBar);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setFixedSize(160, 13);
  Progress->setTextVisible(false);
  Progress->hide();
  StatusBar->addPermanentWidget(Progress);
}

// The three levels of menus mirror the captions: extract selected or all, and replace selected by
// one file or by directory. remove_marker starts disabled, and enable_popup_items resets it before
// each showing.
void TForm1::build_popup_menu() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  info_on_selected = menu_item(PopupMenu, "info_on_selected", QStringLiteral("info on selected file"));
  N1 = separator(PopupMenu, "N1");
  extract_selected = submenu(PopupMenu, "extract_selected", QStringLiteral("extract selected file(s)..."));
  selected_to_original = menu_item(extract_selected, "selected_to_original", QStringLiteral("to original directory(ies)"));
  selected_to_specified = menu_item(extract_selected, "selected_to_specified", QStringLiteral("to specified directory..."));
  extract_all = submenu(PopupMenu, "extract_all", QStringLiteral("extract all files..."));
  all_to_original = menu_item(extract_all, "all_to_original", QStringLiteral("to original directory(ies)"));
  all_to_specified = menu_item(extract_all, "all_to_specified", QStringLiteral("to specified directory..."));
  N2 = separator(PopupMenu, "N2");
  replace = submenu(PopupMenu, "replace", QStringLiteral("replace content..."));
  selected_by_file = menu_item(replace, "selected_by_file", QStringLiteral("of selected file (by specified file)"));
  selected = submenu(replace, "selected", QStringLiteral("of selected files..."));
  selected_by_original =
      menu_item(selected, "selected_by_original", QStringLiteral("by corresponding files in the original directories"));
  selected_by_specified = menu_item(selected, "selected_by_specified",
                                    QStringLiteral("by corresponding files in a specified directory..."));
  all_by_original = menu_item(replace, "all_by_original", QStringLiteral("of all files (by files in original directories)"));
  remove_marker = menu_item(PopupMenu, "remove_marker", QStringLiteral("remove marker(s)"));
  remove_marker->setEnabled(false);
}

// The label and the status bar never take focus, so Tab runs Open, list, Save, Exit, About,
// Readme, with Exit before About although About sits to its left on screen.
void TForm1::set_tab_order() {
  Label_File->setFocusPolicy(Qt::NoFocus);
  StatusBar->setFocusPolicy(Qt::NoFocus);
  setTabOrder(Button_Open, ListBox);
  setTabOrder(ListBox, Button_save);
  setTabOrder(Button_save, Button_Exit);
  setTabOrder(Button_Exit, Button_About);
  setTabOrder(Button_About, Button_Readme);
}

void TForm1::connect_handlers() {
  // `handler` keeps the class that declares it (the shared form or this
  // window): turned into a member of TForm1 it would be called on the wrong
  // part of the object as far as the undefined-behaviour checks can tell.
  const auto on = [this](auto* sender, auto signal, auto handler) {
    // The lambda takes no arguments, so a value such as clicked's checked flag is dropped. Because
    // this is the context object, Qt drops the connection when the window is destroyed.
    connect(sender, signal, this, [this, handler] { guarded([this, handler] { std::invoke(handler, this); }); });
  };
  on(Button_Open, &QPushButton::clicked, &TForm1::Button_OpenClick);
  on(Button_save, &QPushButton::clicked, &TForm1::Button_saveClick);
  on(Button_Readme, &QPushButton::clicked, &TForm1::Button_ReadmeClick);
  on(Button_About, &QPushButton::clicked, &TForm1::Button_AboutClick);
  on(Button_Exit, &QPushButton::clicked, &TForm1::Button_ExitClick);
  on(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
  on(PopupMenu, &QMenu::aboutToShow, &TForm1::enable_popup_items);
  on(info_on_selected, &QAction::triggered, &TForm1::info_on_selectedClick);
  on(selected_to_original, &QAction::triggered, &TForm1::selected_to_originalClick);
  on(selected_to_specified, &QAction::triggered, &TForm1::selected_to_specifiedClick);
  on(all_to_original, &QAction::triggered, &TForm1::all_to_originalClick);
  on(all_to_specified, &QAction::triggered, &TForm1::all_to_specifiedClick);
  on(selected_by_file, &QAction::triggered, &TForm1::selected_by_fileClick);
  on(selected_by_original, &QAction::triggered, &TForm1::selected_by_originalClick);
  on(selected_by_specified, &QAction::triggered, &TForm1::selected_by_specifiedClick);
  on(all_by_original, &QAction::triggered, &TForm1::all_by_originalClick);
  on(remove_marker, &QAction::triggered, &TForm1::remove_markerClick);

  // Keyboard ways: Ctrl+O opens, the menu key or Shift+F10 opens the context
  // menu, Enter or a double-click on a row reports on the selected entry.
  auto* open_shortcut = new QShortcut(QKeySequence::Open, this);
  on(open_shortcut, &QShortcut::activated, &TForm1::Button_OpenClick);
  // Connected directly rather than through on, because the signal carries the position that
  // show_popup_menu needs.
  connect(ListBox, &ui::entry_list_view::context_menu_requested, this, &TForm1::show_popup_menu);
  on(ListBox, &ui::entry_list_view::report_requested, &TForm1::info_on_selectedClick);
}

void TForm1::show_popup_menu(const QPoint& global_position) {
  // With no archive loaded the list is disabled, so a request for the menu does nothing.
  if (ListBox->isEnabled()) PopupMenu->popup(global_position);  // aboutToShow runs PopupMenuPopup
}

// Builds a new seams value on every call, holding references to fs_, the list adapter and the
// window adapter.
platform::seams TForm1::seams() { return platform::seams{fs_, *list_, *window_}; }

std::optional<std::string> TForm1::choose_archive(const commands::file_dialog_component& dialog) {
  const auto chosen = dialogs_.open_file(this, ui::settings_of(dialog, fs_));
  // A cancelled dialog gives no path; a chosen one is converted by toStdString, which yields
  // UTF-8.
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}

void TForm1::show_splash() {
  // Does nothing until set_splash has been called with a window.
  if (splash_) dialogs_.show_modal(splash_);
}

// Any modal widget in the application counts, not only one opened by this window.
bool TForm1::modal_box_open() const { return QApplication::activeModalWidget() != nullptr; }

void TForm1::stop_timer() { Timer1->stop(); }

void TForm1::focus_list() { ListBox->setFocus(); }

void TForm1::close_window() { close(); }

std::string TForm1::program_file() const {
  // On Windows this gives backslashes, for example a path ending in \app.exe rather than /app.exe.
  return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString();
}

void TForm1::open_document(const std::string& native_path) {
  dialogs_.open_document(QString::fromStdString(native_path));
}


namespace {
// The one local file that a drag carries, or an empty text.
QString dragged_file(const QMimeData* data) {
  // Two dragged files give two URLs and so an empty result, as do zero URLs or a non-local URL
  // such as a web link.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl& url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}
}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  // Not accepting leaves the drag refused, so no drop follows for anything but one local file.
  if (!dragged_file(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = dragged_file(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Opened once the drop has ended, as a confirmed choice in OpenDialog1 would be.
  QMetaObject::invokeMethod(this, [this, path] { open_archive(path.toStdString()); }, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Whatever FormCloseQuery does, its result does not stop the close.
  guarded([this] { FormCloseQuery(); });
  event->accept();  // the close goes ahead in every case; unsaved marks are dropped
}

void TForm1::enable_popup_items() {
  // Only these three items depend on the selection; all the others stay as they were built.
  const commands::popup_menu_state items = PopupMenuPopup();
  info_on_selected->setEnabled(items.info_on_selected);
  selected_by_file->setEnabled(items.selected_by_file);
  remove_marker->setEnabled(items.remove_marker);
}
