// What the user sees of the window and how it answers: the marker drawn in
// its narrow column, the real dialogs' captions, the report box's columns,
// repainting while a command runs, Enter on buttons, start-up messages
// before the splash, dialogs that start in real directories, dropped files.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <deque>
#include <filesystem>
#include <map>

#include "ui/qt/Unit2.h"
#include "ui/qt/paint_while_busy.h"
#include "ui/qt/report_box.h"
#include "window_desk.h"

using namespace testing_support;

namespace {

// The real boxes and dialogs of the program, looked at instead of shown.
class looked_at_dialogs : public ui::qt::real_dialogs {
 public:
  // One entry per dialog that would have been shown. has_icon can be true only for message boxes.
  struct seen {
    QString title;
    bool is_message_box = false;
    bool has_icon = false;
  };
  std::vector<seen> windows;
  std::deque<int> results;  // what each showing gives back; rejected when empty

 protected:
  // Replaces the modal run so nothing blocks. It records the title and whether the dialog is a
  // message box with an icon, then hands back the next queued result.
  int run(QDialog& dialog) override {
    const auto* box = qobject_cast<QMessageBox*>(&dialog);
    windows.push_back({dialog.windowTitle(), box != nullptr, box && box->icon() != QMessageBox::NoIcon});
    if (results.empty()) return QDialog::Rejected;
    const int result = results.front();
    results.pop_front();
    return result;
  }
};

// The pixels of `area` that differ from its most common colour.
int marks_in(const QImage& image, const QRect& area) {
  // Counts each exact colour over the inclusive bounds of the area.
  std::map<QRgb, int> colours;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++colours[image.pixel(x, y)];
  int most = 0;
  int total = 0;
  for (const auto& [colour, count] : colours) {
    most = std::max(most, count);
    total += count;
  }
  // Everything except the commonest colour. For example, a 12×12 area of 144 pixels with 130
  // background and 14 marker pixels gives 14; an area of one colour gives 0.
  return total - most;
}

// Paint events that reach a widget.
struct paint_counter : QObject {
  int paints = 0;
  // Returning false lets the paint reach the widget as usual; the filter only counts.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class window_look_test : public QObject {
  Q_OBJECT
 private slots:
  void marked_rows_show_the_marker_selected_or_not();
  void real_dialogs_carry_exactly_their_captions_and_no_question_icon();
  void message_boxes_are_wide_enough_for_their_caption();
  void a_submenu_opens_beside_its_parent_near_the_screen_edge();
  void report_box_keeps_long_values_in_their_column_data();
  void report_box_keeps_long_values_in_their_column();
  void a_running_command_repaints_but_takes_no_input_or_ticks();
  void enter_presses_the_focused_button_data();
  void enter_presses_the_focused_button();
  void a_start_up_message_is_not_hidden_under_the_splash();
  void dialogs_start_in_real_directories_not_through_drive_links();
  void a_dropped_archive_opens_as_a_confirmed_choice();
};

void window_look_test::marked_rows_show_the_marker_selected_or_not() {
  desk d;
  TForm1& f = *d.form;
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  d.open(d.write_archive());
  // Each mark selects its row, queues the replacement file and triggers selected_by_file. The
  // select that follows therefore sets the final selection.
  d.mark(1, d.dir / "one.bmp");
  d.mark(3, d.dir / "three.wav");
  d.select({1, 2}, 2);  // row 1 marked and selected, 2 selected, 3 marked only, 0 neither

  const QImage picture = f.ListBox->viewport()->grab().toImage();
  const struct {
    int row;
    bool marked;
  } rows[] = {{0, false}, {1, true}, {2, false}, {3, true}};
  for (const auto& r : rows) {
    const QRect cell = f.ListBox->visualRect(f.list_model().index(r.row, 0));
    QCOMPARE(cell.width(), 16);
    // Dropping a 2-pixel border judges only the inside of the cell: a 16-pixel-wide cell leaves 12
    // pixels.
    const int drawn = marks_in(picture, cell.adjusted(2, 2, -2, -2));
    if (r.marked)
      QVERIFY2(drawn > 0, qPrintable(QString("row %1: the marker cell is blank").arg(r.row)));
    else
      QVERIFY2(drawn == 0, qPrintable(QString("row %1: an unmarked cell shows something").arg(r.row)));
  }
}

void window_look_test::real_dialogs_carry_exactly_their_captions_and_no_question_icon() {
  temp_dir dir;
  ::setenv("WINEPREFIX", (dir / "prefix").c_str(), 1);
  looked_at_dialogs dialogs;
  TForm1 f(dialogs, platform::system_files());
  pak_builder pak;
  pak.add("textures/wall.bmp", std::string(64, 'w')).add("intro.bik", "bb");
  f.open_archive(write_file(dir / "x.pak", pak.build()));
  // ClearAndSelect with Rows makes row 0 the current row and the whole selection.
  const auto select_first = [&] {
    f.ListBox->selectionModel()->setCurrentIndex(f.list_model().index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  };
  select_first();

  // The results queue is empty here, so looked_at_dialogs rejects each dialog these steps open.
  // Every command stops at its dialog, and the dialogs are opened in the order of the captions
  // below.
  f.button("Button_Open")->click();
  f.menu_item("info_on_selected")->trigger();
  f.menu_item("selected_by_file")->trigger();
  f.menu_item("selected_to_specified")->trigger();
  f.menu_item("all_to_original")->trigger();  // writes the entries under the prefix's drive C:
  // This Cancel answers the overwrite question that the second extraction raises.
  dialogs.results.push_back(QMessageBox::Cancel);
  f.menu_item("all_to_original")->trigger();  // now they exist: the overwrite question
  select_first();
  f.menu_item("selected_by_original")->trigger();  // marks the first entry by its extracted file
  QVERIFY(f.button("Button_save")->isEnabled());
  // This Cancel answers the save question.
  dialogs.results.push_back(QMessageBox::Cancel);
  f.button("Button_save")->click();

  const std::vector<QString> captions = {"Open PAK Archive",
                                         "Info on File:  wall.bmp",
                                         "Choose file for replacement",
                                         "Specify directory for output",
                                         "Files already exist, overwrite?",
                                         "Save to Pak"};
  // Six windows: the first all_to_original and selected_by_original open none.
  QCOMPARE(dialogs.windows.size(), captions.size());
  for (std::size_t i = 0; i < captions.size(); ++i) {
    QCOMPARE(dialogs.windows[i].title, captions[i]);
    QVERIFY2(!dialogs.windows[i].has_icon, qPrintable(captions[i]));
  }
  QVERIFY(dialogs.windows[4].is_message_box);
  QVERIFY(dialogs.windows[5].is_message_box);
  // Both queued answers were taken, so each question was reached.
  QVERIFY(dialogs.results.empty());
}

// The boxes as shown: their width once laid out.
class measured_dialogs : public ui::qt::real_dialogs {
 public:
  std::vector<std::pair<QString, int>> widths;  // caption, width

 protected:
  // Shows the dialog so it is laid out, records its width, then hides it and rejects, so show_box
  // and ask return at once.
  int run(QDialog& dialog) override {
    dialog.show();
    widths.emplace_back(dialog.windowTitle(), dialog.width());
    dialog.hide();
    return QDialog::Rejected;
  }
};

void window_look_test::message_boxes_are_wide_enough_for_their_caption() {
  measured_dialogs dialogs;
  // A short text under a caption: the box would be narrower than its title bar needs.
  dialogs.show_box(nullptr, ui::qt::box_kind::message, "Qel Stowix", "Error reading the file");
  dialogs.show_box(nullptr, ui::qt::box_kind::error, "Qel Stowix", "x");
  dialogs.ask(nullptr, {"Go on?", "Files already exist, overwrite?", platform::buttons::ok_cancel, {}});
  // One measurement per call above, the question included.
  QCOMPARE(dialogs.widths.size(), std::size_t{3});
  for (const auto& [caption, width] : dialogs.widths) {
    QVERIFY2(width >= ui::qt::least_box_width(caption), qPrintable(caption + ": " + QString::number(width)));
    // least_box_width itself must exceed the caption's bare text width in the application font.
    QVERIFY(ui::qt::least_box_width(caption) > QFontMetrics(QApplication::font()).horizontalAdvance(caption));
  }
}

void window_look_test::a_submenu_opens_beside_its_parent_near_the_screen_edge() {
  temp_dir dir;
  ::setenv("WINEPREFIX", (dir / "prefix").c_str(), 1);
  looked_at_dialogs dialogs;
  TForm1 f(dialogs, platform::system_files());
  QMenu* replace = f.submenu("replace");
  QMenu* selected = f.submenu("selected");  // the third level
  QVERIFY(replace && selected);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The second level against the screen's right edge: the third has no room on the right.
  replace->popup(QPoint(screen.right() - replace->sizeHint().width() + 1, screen.top() + 100));
  QVERIFY(QTest::qWaitForWindowExposed(replace));
  const QRect parent = replace->geometry();
  // Asked to open just right of its parent; with no room there, it is expected on the left.
  selected->popup(QPoint(parent.right() + 1, parent.top()));
  QVERIFY(QTest::qWaitForWindowExposed(selected));
  const QRect child = selected->geometry();
  // Up to 8 pixels of overlap with the parent are allowed.
  QVERIFY2(child.right() < parent.left() + 8, qPrintable(QStringLiteral("parent %1..%2, submenu %3..%4")
                                                          .arg(parent.left()).arg(parent.right())
                                                          .arg(child.left()).arg(child.right())));
  // Flipping left must not push it off the screen.
  QVERIFY(child.left() >= screen.left());
  selected->hide();
  replace->hide();
}

void window_look_test::report_box_keeps_long_values_in_their_column_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("wraps");
  // Wider than the old fixed box but narrower than the screen: the box widens.
  QTest::newRow("widens") << QString("C:\\Games\\Dunmarrow\\textures\\") + QString("walls-and-floors\\").repeated(3)
                          << false;
  // Wider than the screen: the value wraps, within its own column.
  QTest::newRow("wraps") << QString("C:\\Games\\Dunmarrow\\") + QString("very-long-directory-name\\").repeated(14)
                         << true;
}

void window_look_test::report_box_keeps_long_values_in_their_column() {
  QFETCH(QString, path);
  QFETCH(bool, wraps);
  // Tabs line the labels up; the value follows "Original path: " on its line.
  const QString text = "Name: \t\t\tstone_wall01.bmp\n \nOriginal path: \t\t" + path +
                       " \nStored in: \t\tC:\\x.pak \nas entry #: \t\t1 \n\nSize: \t\t\t12 Bytes \n\nAdditional Info: \nNone.\n ";
  const std::unique_ptr<QDialog> box = ui::qt::report_box(nullptr, "Info on File:  stone_wall01.bmp", text);
  box->show();
  QVERIFY(QTest::qWaitForWindowExposed(box.get()));
  QVERIFY(box->width() <= box->screen()->availableGeometry().width());
  // Either the box widened past its old width, or this is the row that wraps.
  QVERIFY(box->width() > 560 || wraps);

  auto* view = box->findChild<QTextEdit*>("report");
  QVERIFY(view);
  // The found selection spans the whole value; its start and end give the first and last
  // character's places.
  const QTextCursor found = view->document()->find(path);
  QVERIFY(!found.isNull());
  QTextCursor at(view->document());
  at.setPosition(found.selectionStart());
  const QRect first = view->cursorRect(at);
  at.setPosition(found.selectionEnd());
  const QRect last = view->cursorRect(at);
  // The last character sits lower than the first exactly when the value wraps.
  QCOMPARE(last.top() > first.top(), wraps);
  // Every character of the value lies right of the labels.
  const QTextCursor label = view->document()->find("Original path: ");
  at.setPosition(label.selectionEnd());
  QVERIFY(first.left() > view->cursorRect(at).left());
  // Every position, the end included, lies at or right of the first character, so wrapped lines
  // restart at the value's column rather than the margin.
  for (int position = found.selectionStart(); position <= found.selectionEnd(); ++position) {
    at.setPosition(position);
    QVERIFY2(view->cursorRect(at).left() >= first.left(), qPrintable(QString("at %1").arg(position)));
  }
}

void window_look_test::a_running_command_repaints_but_takes_no_input_or_ticks() {
  desk d;
  TForm1& f = *d.form;
  TForm_Splash splash(&f);
  f.set_splash(&splash);
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  splash.hide();
  // Reset so only the tick that Timer1 gives after the command is counted.
  d.dialogs.modal_showings = 0;
  f.Timer1->start();  // as just after start-up
  paint_counter counter;
  f.StatusText->installEventFilter(&counter);
  QSignalSpy about_clicks(f.button("Button_About"), &QPushButton::clicked);

  // What the user does while a command runs: a click, a key, the close box.
  const QPointF centre = QRectF(f.button("Button_About")->rect()).center();
  // Posted, not sent: these wait in the queue as real input would while a command holds the
  // thread.
  QCoreApplication::postEvent(f.button("Button_About"), new QMouseEvent(QEvent::MouseButtonPress, centre, f.button("Button_About")->mapToGlobal(centre),
                                                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(f.button("Button_About"), new QMouseEvent(QEvent::MouseButtonRelease, centre, f.button("Button_About")->mapToGlobal(centre),
                                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  QCoreApplication::postEvent(f.button("Button_About"), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
  QCoreApplication::postEvent(f.button("Button_About"), new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
  QCoreApplication::postEvent(&f, new QCloseEvent);

  // A command of a third of a second that sets its status line all along.
  QTest::qSleep(300);
  f.StatusText->update();
  // Handles pending events in the middle of the command. The repaint must reach StatusText, and
  // the checks below show the click, key and close had no effect.
  ui::qt::paint_while_busy();
  QVERIFY(counter.paints > 0);
  QCOMPARE(about_clicks.count(), 0);
  QVERIFY(f.isVisible());
  QCOMPARE(d.dialogs.modal_showings, 0);  // Timer1's tick waits for the command's end

  // Back in the event loop: the input was dropped, not kept; the tick comes.
  QTRY_COMPARE(d.dialogs.modal_showings, 1);
  // Still no click once the loop runs, so the input was dropped, not kept for later.
  QCOMPARE(about_clicks.count(), 0);
  QVERIFY(f.isVisible());
}

void window_look_test::enter_presses_the_focused_button_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void window_look_test::enter_presses_the_focused_button() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  desk d;
  TForm1& f = *d.form;
  // Stopped so no start-up tick acts during the key presses.
  f.Timer1->stop();
  f.show();
  f.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f));
  // Exit comes last because it hides the window.
  for (QPushButton* button : {f.button("Button_Open"), f.button("Button_Readme"), f.button("Button_About"), f.button("Button_Exit")}) {
    QSignalSpy clicks(button, &QPushButton::clicked);
    button->setFocus();
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY2(clicks.count() == 1, qPrintable(button->objectName()));
  }
  // Open asked for a file once and Readme opened one document; each key press reached its button.
  QCOMPARE(d.dialogs.open_requests.size(), std::size_t{1});
  QCOMPARE(d.dialogs.documents.size(), std::size_t{1});
  QVERIFY(!f.isVisible());  // Exit
}

void window_look_test::a_start_up_message_is_not_hidden_under_the_splash() {
  desk d;
  TForm1& f = *d.form;
  TForm_Splash splash(&f);
  f.set_splash(&splash);
  // A box that start-up showed (an unreadable archive named on the command line).
  QMessageBox box(QMessageBox::NoIcon, "Qel Stowix", "Error reading the file", QMessageBox::Ok, &f);
  // Application-modal, as a box shown during start-up would be.
  box.setWindowModality(Qt::ApplicationModal);
  f.show();
  box.show();
  QTest::qWait(350);  // Timer1 has ticked a few times
  // While the box is up, no modal showing has come from Timer1's ticks and the splash stays
  // hidden.
  QCOMPARE(d.dialogs.modal_showings, 0);
  QVERIFY(!splash.isVisible());
  box.accept();
  // Closing the box lets the next tick through: it shows one modal window, after which Timer1 is
  // stopped.
  QTRY_COMPARE(d.dialogs.modal_showings, 1);
  QVERIFY(!f.Timer1->isActive());
}

void window_look_test::dialogs_start_in_real_directories_not_through_drive_links() {
  desk d;
  TForm1& f = *d.form;
  const std::filesystem::path prefix = d.dir / "prefix";
  std::filesystem::create_directories(prefix / "drive_c" / "temp" / "packs");
  std::filesystem::create_directories(prefix / "dosdevices");
  // A relative link from dosdevices/c: to drive_c, which the dialogs must not start through.
  std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  // canonical resolves every link, giving the real directory that the start paths must begin with.
  const QString real_c = QString::fromStdString(std::filesystem::canonical(prefix / "drive_c").string());

  // With no file queued, this Open is cancelled, but it is still recorded as the first open
  // request.
  f.button("Button_Open")->click();
  d.open(d.write_archive());
  d.select({0}, 0);
  f.menu_item("selected_to_specified")->trigger();
  QCOMPARE(d.dialogs.open_requests.size(), std::size_t{2});
  QCOMPARE(d.dialogs.directory_requests.size(), std::size_t{1});
  // The first Open's start directory and the directory chooser's start, both recorded before any
  // archive was open.
  const QString starts[] = {d.dialogs.open_requests[0].initial_dir, d.dialogs.directory_requests[0].second};
  for (const QString& start : starts) {
    QVERIFY2(!start.contains("dosdevices"), qPrintable(start));
    QVERIFY2(start.startsWith(real_c + "/temp"), qPrintable(start));
  }
  // The first Open starts in temp/packs itself, once links are resolved.
  QCOMPARE(QDir(starts[0]).canonicalPath(), real_c + "/temp/packs");
}

void window_look_test::a_dropped_archive_opens_as_a_confirmed_choice() {
  desk d;
  TForm1& f = *d.form;
  f.show();
  const std::string path = d.write_archive();
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(QString::fromStdString(path)), QUrl::fromLocalFile("/tmp/other.pak")});
  // Two files at once must be refused.
  QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
  // Starting unaccepted means any acceptance seen afterwards came from the window.
  refused.setAccepted(false);
  QCoreApplication::sendEvent(&f, &refused);
  QVERIFY(!refused.isAccepted());

  QMimeData one;
  one.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
  enter.setAccepted(false);
  QCoreApplication::sendEvent(&f, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&f, &drop);
  // QTRY_COMPARE runs the event loop, so the check also holds if the drop opens the archive later.
  QTRY_COMPARE(f.Label_File->text(), " " + QString::fromStdString(path));
  QCOMPARE(f.list_model().rowCount(), 4);
  // The dropped path is stored as if it had been chosen in the open dialog.
  QCOMPARE(QString::fromStdString(f.OpenDialog1.file_name), QString::fromStdString(path));
}

QTEST_MAIN(window_look_test)
#include "window_look_test.moc"
