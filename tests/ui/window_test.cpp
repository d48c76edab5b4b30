// The main window and the splash window against scripted dialogs, on the
// offscreen platform: layout, start-up, loading, the context menu, the entry
// report, the registry read, the splash, and closing.
#include <QAbstractItemModelTester>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QtTest>
#include <cstdlib>
#include <memory>

#include "archive/file_types.h"
#include "platform/files.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"
#include "ui/qt/Unit1.h"
#include "ui/common/entry_rows.h"
#include "ui/common/form_layout.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/dialog_components.h"
#include "ui/qt/entry_list_model.h"
#include "ui/qt/entry_list_view.h"
#include "ui/qt/run_selection_model.h"
#include "ui/qt/splash_widgets.h"
#include "ui/qt/status_line.h"
#include "scripted_dialogs.h"
#include "window_desk.h"

using namespace testing_support;

namespace {

// The status text the window shows once it is built; the registry case with an error compares
// against it to show that the window still finished starting after the error box.
const QString welcome = " Welcome to Stowix, Brannoc's tool for viewing/editing PAK files for \"Dunmarrow\".";

// Builds the text of a registry file: its header, the game's key section and then the one value
// line that a data row supplies. In the file, each backslash of the key is doubled, as are the
// backslashes in the value strings that the rows pass in.
std::string reg_with(const std::string& value_line) {
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n[Software\\\\Orvane\\\\Dunmarrow] 1700000000\n" +
         value_line + "\n";
}

}  // namespace

// Each private slot is one test. By QtTest's naming rule,
// reads_the_game_directory_from_the_registry_data supplies the rows for
// reads_the_game_directory_from_the_registry, which runs once per row.
class window_test : public QObject {
  Q_OBJECT
 private slots:
  void starts_with_the_described_layout_and_texts();
  void reads_the_game_directory_from_the_registry_data();
  void reads_the_game_directory_from_the_registry();
  void opens_an_archive_and_keeps_it_on_cancel_and_refusal();
  void menu_items_follow_the_selection();
  void reports_on_the_selected_entry();
  void splash_opens_once_by_timer_and_again_on_about();
  void read_me_hands_the_program_directory_file_to_the_desktop();
  void closing_with_marks_pending_asks_nothing_and_writes_nothing();
  void a_save_leaves_the_focus_on_the_list();
  void a_million_rows_select_and_count_by_ranges();
  void the_mouse_and_keys_select_as_a_list_does_and_what_is_painted_follows_the_scroll();
  void a_press_on_the_selection_drags_every_selected_row();
  void a_backslash_in_a_chosen_or_dropped_name_is_the_names_own();
  void status_line_always_ends_on_the_last_text();
  void finds_with_the_keys_and_types_ahead();
  void edits_in_its_program_and_drops_in();
};

void window_test::starts_with_the_described_layout_and_texts() {
  desk d;
  TForm1& f = *d.form;
  QCOMPARE(f.windowTitle(), QString("Qel Stowix"));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  QCOMPARE(f.size(), QSize(696, 488));
  QCOMPARE(f.minimumSize(), f.maximumSize());

  // Each row gives the widget's expected object name, geometry, caption and starting state. The
  // caption is only checked for push buttons, so the list and the status bar carry an empty one.
  // The list and Save start disabled until an archive is opened and an entry is marked.
  const struct {
    QWidget* widget;
    const char* name;
    QRect geometry;
    QString text;
    bool enabled;
  } components[] = {
      {f.Label_File, "Label_File", {8, 8, 625, 25}, " no file opened", true},
      {f.button("Button_Open"), "Button_Open", {632, 8, 57, 25}, "Open...", true},
      {f.ListBox, "ListBox", {8, 40, 680, 385}, {}, false},
      {f.button("Button_save"), "Button_save", {8, 436, 113, 25}, "Save changes", false},
      {f.button("Button_Readme"), "Button_Readme", {436, 436, 75, 25}, "Read me", true},
      {f.button("Button_About"), "Button_About", {524, 436, 75, 25}, "About", true},
      {f.button("Button_Exit"), "Button_Exit", {612, 436, 75, 25}, "Exit", true},
      {f.StatusBar, "StatusBar", {0, 469, 696, 19}, {}, true},
  };
  for (const auto& c : components) {
    QCOMPARE(c.widget->objectName(), QString(c.name));
    // findChild must reach the same widget by its name, so the names are unique under the form.
    QCOMPARE(f.findChild<QWidget*>(c.name), c.widget);
    QCOMPARE(c.widget->geometry(), c.geometry);
    QCOMPARE(c.widget->isEnabled(), c.enabled);
    if (auto* button = qobject_cast<QPushButton*>(c.widget)) QCOMPARE(button->text(), c.text);
  }
  QCOMPARE(f.Label_File->text(), QString(" no file opened"));
  // The file label is italic only while no archive is open; the opening test checks that it is
  // upright afterwards.
  QVERIFY(f.Label_File->font().italic());
  QCOMPARE(f.StatusText->text(), welcome);

  // The list: five sections with their captions and widths, rows 16, header 17, extended selection.
  QHeaderView* header = f.ListBox->horizontalHeader();
  const char* captions[] = {"", "original path (Qel sub-directory)", "filename", "size", "type"};
  const int widths[] = {16, 260, 190, 65, 110};
  // Sections 0 to 2 have exact widths. Sections 3 and 4 only have a lower bound, because the font
  // may widen them.
  for (int section = 0; section < 5; ++section) {
    QCOMPARE(f.list_model().headerData(section, Qt::Horizontal).toString(), QString(captions[section]));
    // The size and type sections may be wider, where the font needs it (below).
    if (section < 3) QCOMPARE(header->sectionSize(section), widths[section]);
    QVERIFY(header->sectionSize(section) >= widths[section]);
  }
  // Every size text and every type label fits whole in the window's font,
  // within the delegate's margins; sizes stand against the right edge.
  const int margins = 2 * (f.ListBox->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.ListBox) + 1);
  const QFontMetrics metrics(f.ListBox->font());
  // texts_to_fit gives every text that the size or type section must show, and each one must fit
  // whole inside the section's current width.
  for (const int section : {3, 4})
    for (const std::string& text : ui::common::texts_to_fit(section))
      QVERIFY2(metrics.horizontalAdvance(QString::fromStdString(text)) + margins <= header->sectionSize(section),
               text.c_str());
  // The size column's header is right-aligned, to match the sizes under it.
  QCOMPARE(f.list_model().headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
           Qt::AlignRight | Qt::AlignVCenter);
  QCOMPARE(header->height(), 17);
  QCOMPARE(f.ListBox->verticalHeader()->defaultSectionSize(), 16);
  QCOMPARE(f.ListBox->selectionMode(), QAbstractItemView::ExtendedSelection);
  QCOMPARE(f.list_model().rowCount(), 0);
  // Each section keeps its own limits when its border is dragged.
  const struct {
    // Each drag asks for a width and gives the width that is kept. Section 0 stays at 16. Section
    // 1 is clamped between 200 and 10000, so 150 becomes 200 and 20000 becomes 10000. Section 2
    // stays at 190, section 3 takes 300, and section 4 does not go below 110.
    int section, asked, kept;
  } drags[] = {{0, 40, 16}, {1, 150, 200}, {1, 20000, 10000}, {2, 100, 190}, {3, 300, 300}, {4, 50, 110}};
  // The size section's minimum is read from the view's own table, because the font decides it;
  // asking for 20 pixels must stop at that value.
  const int size_minimum = f.ListBox->sections()[3].minimum;
  for (const auto& drag : drags) {
    header->resizeSection(drag.section, drag.asked);
    QCOMPARE(header->sectionSize(drag.section), drag.kept);
  }
  header->resizeSection(3, 20);
  QCOMPARE(header->sectionSize(3), size_minimum);  // never narrower than a size text

  // The keyboard's order: Open, list, Save, Exit, About, Read me.
  QStringList order;
  const QStringList wanted = {"Button_Open", "ListBox", "Button_save", "Button_Exit", "Button_About", "Button_Readme"};
  // Walks the focus chain from Open until it comes back to Open. Each wanted widget is recorded
  // the first time it is met, and others in the chain, such as the label or the scroll bars, are
  // skipped. The recorded order is therefore the Tab order.
  QWidget* w = f.button("Button_Open");
  do {
    if (wanted.contains(w->objectName()) && !order.contains(w->objectName())) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != f.button("Button_Open"));
  QCOMPARE(order, wanted);

  // The context menu as the table describes it (tests/ui_common checks the
  // table): every item by name, caption, place and state, in menu order.
  for (const ui::common::popup_item& item : ui::common::popup_items) {
    const QString name = QString::fromLatin1(item.name);
    QMenu* parent = item.parent ? f.submenu(item.parent) : f.PopupMenu;
    QVERIFY2(parent, item.name);
    if (item.kind == ui::common::item_kind::submenu) {
      QMenu* menu = f.submenu(item.name);
      QVERIFY2(menu && parent->actions().contains(menu->menuAction()), item.name);
      QCOMPARE(menu->title(), QString::fromLatin1(item.caption));
    } else {
      // Searching only direct children stops an action of the same name in a deeper menu from
      // satisfying the check.
      QAction* action = parent->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
      QVERIFY2(action, item.name);
      QCOMPARE(action->isSeparator(), item.kind == ui::common::item_kind::separator);
      if (!action->isSeparator()) QCOMPARE(action->text(), QString::fromLatin1(item.caption));
      QCOMPARE(action->isEnabled(), item.starts_enabled);
    }
  }
  QStringList top, expected_top;
  // A submenu appears among the top-level actions through its menuAction, so its menu's object
  // name stands for it. This lets the top-level order be compared with the table's names.
  for (QAction* action : f.PopupMenu->actions())
    top << (action->menu() ? action->menu()->objectName() : action->objectName());
  for (const ui::common::popup_item& item : ui::common::popup_items)
    if (!item.parent) expected_top << QString::fromLatin1(item.name);
  QCOMPARE(top, expected_top);
  QVERIFY(!f.menu_item("remove_marker")->isEnabled());

  // The dialogs keep their settings in the "caption|pattern;pattern" form. qt_filter turns that
  // into Qt's form, so "Qel PAK Archive|*.pak;*.pk1" becomes "Qel PAK Archive (*.pak *.pk1)", with
  // the semicolons turned into spaces.
  QCOMPARE(f.OpenDialog1.title, std::string("Open PAK Archive"));
  QCOMPARE(f.OpenDialog1.filter, std::string("Qel PAK Archive|*.pak;*.pk1"));
  QCOMPARE(ui::qt::qt_filter(f.OpenDialog1.filter), QString("Qel PAK Archive (*.pak *.pk1)"));
  QCOMPARE(f.OpenDialog1.default_suffix, std::string("pak"));
  QCOMPARE(f.OpenDialog2.title, std::string("Choose file for replacement"));
  QCOMPARE(ui::qt::qt_filter(f.OpenDialog2.filter), QString("all (*)"));
  QCOMPARE(f.LMDDirDlg1.caption, std::string("Specify directory for output"));
  // The timer's 100 ms interval is what the splash test's 250 ms wait relies on.
  QCOMPARE(f.Timer1->interval(), 100);
  QVERIFY(d.dialogs.boxes.empty());
}

void window_test::reads_the_game_directory_from_the_registry_data() {
  // Columns: the registry text, the game directory read from it, the open dialog's starting
  // folder, and the directory chooser's starting folder and path. The last column is the error
  // box's text, which is empty when no box is expected.
  QTest::addColumn<QString>("system_reg");
  QTest::addColumn<QString>("game_directory");
  QTest::addColumn<QString>("open_dir");
  QTest::addColumn<QString>("chooser_dir");
  QTest::addColumn<QString>("chooser_path");
  QTest::addColumn<QString>("error");
  // An empty system_reg means: no prefix at all.
  QTest::newRow("no prefix") << "" << "C:\\temp\\" << "C:\\temp\\packs\\" << "C:\\temp\\" << "C:\\temp\\" << "";
  // A registry file without the game's key behaves as if there were no registry at all and falls
  // back to C:\temp\.
  QTest::newRow("no key") << "WINE REGISTRY Version 2\n[Software\\\\Other] 1\n\"InstallDir\"=\"E:\\\\\"\n"
                          << "C:\\temp\\" << "C:\\temp\\packs\\" << "C:\\temp\\" << "C:\\temp\\" << "";
  QTest::newRow("REG_SZ") << QString::fromStdString(reg_with("\"InstallDir\"=\"D:\\\\Games\\\\Dunmarrow\\\\\""))
                          << "D:\\Games\\Dunmarrow\\" << "D:\\Games\\Dunmarrow\\packs\\" << "D:\\Games\\Dunmarrow\\"
                          << "D:\\Games\\Dunmarrow\\" << "";
  // A str(2) value is kept as stored: %ProgramFiles% is not expanded.
  QTest::newRow("REG_EXPAND_SZ as stored")
      << QString::fromStdString(reg_with("\"InstallDir\"=str(2):\"%ProgramFiles%\\\\Qel\\\\\""))
      << "%ProgramFiles%\\Qel\\" << "%ProgramFiles%\\Qel\\packs\\" << "%ProgramFiles%\\Qel\\" << "%ProgramFiles%\\Qel\\"
      << "";
  // "packs\" is appended with no separator, so "D:\Games\X" gives "D:\Games\Xpacks\".
  QTest::newRow("no trailing backslash") << QString::fromStdString(reg_with("\"InstallDir\"=\"D:\\\\Games\\\\X\""))
                                         << "D:\\Games\\X" << "D:\\Games\\Xpacks\\" << "D:\\Games\\X" << "D:\\Games\\X"
                                         << "";
  // A dword value is not text. It leaves the game directory empty and shows one error box, and the
  // folders fall back to "C:\temp" for the open dialog and "C:\temp\" for the chooser.
  QTest::newRow("not text") << QString::fromStdString(reg_with("\"InstallDir\"=dword:00000001")) << ""
                            << "C:\\temp" << "C:\\temp\\" << "" << "Invalid data type for 'InstallDir'";
}

void window_test::reads_the_game_directory_from_the_registry() {
  QFETCH(QString, system_reg);
  QFETCH(QString, game_directory);
  // The desk builds the form against a prefix holding this registry text; an empty text gives no
  // prefix.
  desk d(system_reg.toStdString());
  QCOMPARE(QString::fromStdString(d.form->state().game_directory), game_directory);
  // QTEST compares the value directly against the named column of the current row.
  QTEST(QString::fromStdString(d.form->OpenDialog1.initial_dir), "open_dir");
  QTEST(QString::fromStdString(d.form->LMDDirDlg1.initial_dir), "chooser_dir");
  QTEST(QString::fromStdString(d.form->LMDDirDlg1.path), "chooser_path");
  QFETCH(QString, error);
  if (error.isEmpty()) {
    QVERIFY(d.dialogs.boxes.empty());
  } else {
    QCOMPARE(d.dialogs.boxes.size(), std::size_t{1});
    QCOMPARE(d.dialogs.boxes[0].kind, ui::qt::box_kind::error);
    QCOMPARE(d.dialogs.boxes[0].caption, QString("Qel Stowix"));
    QCOMPARE(d.dialogs.boxes[0].text, error);
    QCOMPARE(d.form->StatusText->text(), welcome);  // the window was made all the same
  }
}

void window_test::opens_an_archive_and_keeps_it_on_cancel_and_refusal() {
  desk d;
  TForm1& f = *d.form;
  // The tester checks the list model's consistency on every change it reports for the rest of the
  // test, including the open, the mark and the refused file.
  QAbstractItemModelTester tester(&f.list_model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  const std::string path = d.write_archive();
  // Opening must make exactly one open-dialog request, carrying the dialog's title and default
  // suffix.
  d.open(path);

  QCOMPARE(d.dialogs.open_requests.size(), std::size_t{1});
  QCOMPARE(d.dialogs.open_requests[0].title, QString("Open PAK Archive"));
  QCOMPARE(d.dialogs.open_requests[0].default_suffix, QString("pak"));
  // C:\temp\packs\ with no C: link in the prefix lies under drive_c.
  QCOMPARE(d.dialogs.open_requests[0].initial_dir, QString::fromStdString(d.dir / "prefix/drive_c/temp/packs/"));

  QCOMPARE(f.Label_File->text(), QString::fromStdString(" " + path));
  QVERIFY(!f.Label_File->font().italic());
  QVERIFY(f.ListBox->isEnabled());
  // Save stays disabled after the open; only a mark enables it.
  QVERIFY(!f.button("Button_save")->isEnabled());
  // QTRY is needed because the status line may paint its text after the call that set it.
  QTRY_COMPARE(f.StatusText->text(),
               QString(" Package opened, 4 entries found and analyzed. Right-click on a list entry for options."));
  QCOMPARE(f.list_model().rowCount(), 4);
  // The path column holds the entry's directory with backslashes and a trailing backslash, the
  // name column holds the file name, and the size column holds a formatted size; 1536 bytes is
  // 1536/1024 = "1.50 KB".
  QCOMPARE(d.cell(0, 1), QString("textures\\"));
  QCOMPARE(d.cell(0, 2), QString("wall.bmp"));
  QCOMPARE(d.cell(0, 3), QString("1.50 KB"));
  QCOMPARE(d.cell(3, 1), QString("a\\b\\"));
  // After an open, row 0 is both selected and current.
  QCOMPARE(f.list().selected_rows(), std::vector<std::size_t>{0});
  QCOMPARE(f.list().item_index(), std::optional<std::size_t>(0));
  QCOMPARE(f.OpenDialog1.file_name, path);

  // The mark is the catalogue's; the list is only told to paint the row again.
  QSignalSpy repainted(&f.list_model(), &QAbstractItemModel::dataChanged);
  d.mark(1, d.dir / "new_readme.txt");
  // Marking row 1 must raise exactly one dataChanged, and it must start at that row.
  QCOMPARE(repainted.count(), 1);
  QCOMPARE(repainted[0][0].value<QModelIndex>().row(), 1);
  QCOMPARE(d.cell(1, 0), QString(" * "));
  QVERIFY(f.button("Button_save")->isEnabled());

  // Run after each way of not opening, this checks that the label, the rows, the mark, the Save
  // button and the remembered file name all stay as they were.
  const auto unchanged = [&] {
    QCOMPARE(f.Label_File->text(), QString::fromStdString(" " + path));
    QCOMPARE(f.list_model().rowCount(), 4);
    QCOMPARE(d.cell(1, 0), QString(" * "));
    QVERIFY(f.state().cat.is_marked(1));
    QVERIFY(f.button("Button_save")->isEnabled());
    QCOMPARE(f.OpenDialog1.file_name, path);
  };
  // The scripted dialogs hold no file to give, so the chooser is cancelled.
  f.button("Button_Open")->click();  // cancelled
  unchanged();

  // A file that is not a valid archive is refused with a message box, and the open archive is
  // kept.
  d.open(write_file(d.dir / "other.pak", std::string("PK\3\4 a zip, not a pak")));
  QCOMPARE(d.texts_of(ui::qt::box_kind::message), std::vector<QString>{"This file is not a Qel PAK file!"});
  QCOMPARE(d.dialogs.boxes.back().caption, QString("Qel Stowix"));
  unchanged();
}

void window_test::menu_items_follow_the_selection() {
  desk d;
  TForm1& f = *d.form;
  d.open(d.write_archive());
  // Row 1 is marked, so removing a marker depends on whether a selected row is marked.
  d.mark(1, d.dir / "anything");

  // Per case: the rows selected, whether the one-entry items are enabled (exactly one row
  // selected), and whether remove_marker is enabled (some selected row is marked).
  const struct {
    const char* why;
    std::initializer_list<int> selected;
    bool single, remove;
  } cases[] = {
      {"no row selected", {}, false, false},
      {"one unmarked row", {0}, true, false},
      {"one marked row", {1}, true, true},
      {"two rows, one marked", {0, 1}, false, true},
      {"one unmarked row while another row is marked", {2}, true, false},
  };
  // These items must be enabled in every case, even when no row is selected.
  QList<QAction*> steady = {f.menu_item("selected_to_original"), f.menu_item("selected_to_specified"), f.menu_item("all_to_original"), f.menu_item("all_to_specified"),
                            f.menu_item("selected_by_original"), f.menu_item("selected_by_specified"), f.menu_item("all_by_original")};
  for (const auto& c : cases) {
    // The current row is 3 in every case, and in most cases it is not selected. The menu must
    // follow the selection, not the current row.
    d.select(c.selected, 3);
    // The menu key reaches the list as a keyboard context-menu event.
    QContextMenuEvent key_menu(QContextMenuEvent::Keyboard, QPoint(4, 4), f.ListBox->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(f.ListBox, &key_menu);
    QVERIFY2(f.PopupMenu->isVisible(), c.why);
    QVERIFY2(f.menu_item("info_on_selected")->isEnabled() == c.single, c.why);
    QVERIFY2(f.menu_item("selected_by_file")->isEnabled() == c.single, c.why);
    QVERIFY2(f.menu_item("edit_in_program")->isEnabled() == c.single, c.why);
    QVERIFY2(f.menu_item("remove_marker")->isEnabled() == c.remove, c.why);
    for (QAction* action : steady) QVERIFY2(action->isEnabled(), c.why);
    f.PopupMenu->hide();
  }
  // Shift+F10 also opens the menu from the list.
  QTest::keyClick(f.ListBox, Qt::Key_F10, Qt::ShiftModifier);
  QVERIFY(f.PopupMenu->isVisible());
  f.PopupMenu->hide();
}

void window_test::reports_on_the_selected_entry() {
  desk d;
  TForm1& f = *d.form;
  pak_builder pak;
  // The first entry is 1536 bytes long, so its end address in the report is its start plus 1536.
  pak.add("textures/wall.bmp", std::string(1536, 'w')).add("notes/readme.txt", "hello").add("intro.bik", "bb");
  const std::string path = write_file(d.dir / "x.pak", pak.build());
  // The form is shown so that the key and mouse events later in this test reach the list.
  f.show();
  QVERIFY(QTest::qWaitForWindowExposed(&f));
  d.open(path);
  // Eight uppercase hexadecimal digits, padded with zeros; 300 gives "0000012C".
  const auto hex = [](std::int64_t v) { return QString("%1").arg(v, 8, 16, QChar('0')).toUpper(); };
  // The file offset where the first entry's data starts, as the builder laid it out.
  const std::int64_t first = data_offset_of(pak, 0);

  // The first row, unmarked: the whole text, byte for byte.
  f.menu_item("info_on_selected")->trigger();
  const QString expected = "Name: \t\t\twall.bmp\n \nOriginal path: \t\tC:\\temp\\textures\\ \nStored in: \t\t" +
                           QString::fromStdString(path) + " \nas entry #: \t\t1 \n\nStart address: \t\t" + hex(first) +
                           "  (" + QString::number(first) + ") \nEnd address: \t\t" + hex(first + 1536) + "  (" +
                           QString::number(first + 1536) + ") \nSize: \t\t\t1536 Bytes \n\nAdditional Info: \n" +
                           QString::fromUtf8(archive::type_description_of("bmp").data()) + "\n ";
  QCOMPARE(d.dialogs.boxes.size(), std::size_t{1});
  QCOMPARE(d.dialogs.boxes[0].kind, ui::qt::box_kind::report);
  QCOMPARE(d.dialogs.boxes[0].caption, QString("Info on File:  wall.bmp"));
  QCOMPARE(d.dialogs.boxes[0].text, expected);

  // Row 1 selected while the focus rests on row 2 (a Ctrl-click there): the report is on row 1.
  d.select({1}, 2);
  f.menu_item("info_on_selected")->trigger();
  QCOMPARE(d.dialogs.boxes.back().caption, QString("Info on File:  readme.txt"));
  QVERIFY(d.dialogs.boxes.back().text.contains("as entry #: \t\t2 \n"));

  // A marked entry names its replacement, then an empty line.
  const std::string replacement = d.dir / "better.txt";
  // A marked entry gets a "To be replaced by" line between the size and the additional
  // information.
  d.mark(1, replacement);
  f.menu_item("info_on_selected")->trigger();
  QVERIFY(d.dialogs.boxes.back().text.contains(
      " Bytes \n\nTo be replaced by: \t" + QString::fromStdString(replacement) + "\n\nAdditional Info: \n"));

  // Enter and a double-click report too; with two rows selected nothing is shown.
  const std::size_t before = d.dialogs.boxes.size();
  d.select({2}, 2);
  QTest::keyClick(f.ListBox, Qt::Key_Return);
  QCOMPARE(d.dialogs.boxes.size(), before + 1);
  QCOMPARE(d.dialogs.boxes.back().caption, QString("Info on File:  intro.bik"));
  d.select({0}, 0);
  // Emitting doubleClicked stands for the user's double-click on row 0's name cell.
  emit f.ListBox->doubleClicked(f.list_model().index(0, 2));
  QCOMPARE(d.dialogs.boxes.back().caption, QString("Info on File:  wall.bmp"));
  d.select({0, 1}, 0);
  f.info_on_selectedClick();
  QCOMPARE(d.dialogs.boxes.size(), before + 2);
}

void window_test::splash_opens_once_by_timer_and_again_on_about() {
  desk d;
  TForm1& f = *d.form;
  TForm_Splash splash(&f);
  // The form shows this splash window on its timer and its About button.
  f.set_splash(&splash);
  QCOMPARE(splash.size(), QSize(452, 452));
  QCOMPARE(splash.LMDLabel1->text(), QString("1.01"));
  QCOMPARE(splash.LMDLabel1->geometry(), QRect(343, 338, 25, 18));
  f.show();

  // The first timer tick shows the splash modally once, and the timer is then stopped.
  QTRY_COMPARE(d.dialogs.modal_showings, 1);
  QVERIFY(splash.isVisible());
  QVERIFY(!f.Timer1->isActive());
  ui::qt::scroll_text& ticker = *splash.LMDScrollText1;
  QVERIFY(ticker.running());
  // Left alone, the ticker crosses once and stops; the window stays open.
  for (int i = 0; i < 2 * ui::common::ticker_steps; ++i) ticker.advance();
  QCOMPARE(ticker.step(), ui::common::ticker_steps);
  QVERIFY(!ticker.running());
  QVERIFY(splash.isVisible());
  // A click on the version label closes the splash.
  QTest::mouseClick(splash.LMDLabel1, Qt::LeftButton);
  QVERIFY(!splash.isVisible());

  // 250 ms covers more than two 100 ms intervals, yet the count stays at 1, so the timer shows the
  // splash only once.
  QTest::qWait(250);  // the timer had its one tick
  QCOMPARE(d.dialogs.modal_showings, 1);

  // About shows it again with the ticker running from its start; the picture and the notice close it too.
  f.button("Button_About")->click();
  QCOMPARE(d.dialogs.modal_showings, 2);
  QVERIFY(splash.isVisible());
  QVERIFY(ticker.running());
  // The ticker restarted from its beginning, so it has not yet reached the last step.
  QVERIFY(ticker.step() < ui::common::ticker_steps);
  QTest::mouseClick(splash.Image1, Qt::LeftButton, {}, QPoint(10, 10));
  QVERIFY(!splash.isVisible());
  f.button("Button_About")->click();
  QCOMPARE(d.dialogs.modal_showings, 3);
  QTest::mouseClick(splash.Label1, Qt::LeftButton);
  QVERIFY(!splash.isVisible());

  // The text enters at the right edge and moves left.
  ticker.restart();
  // After a restart, the text's left edge sits at the widget's width, just outside the right edge.
  QCOMPARE(ticker.text_left(), ticker.width());
  ticker.advance();
  QVERIFY(ticker.text_left() < ticker.width());
}

void window_test::read_me_hands_the_program_directory_file_to_the_desktop() {
  desk d;
  d.form->button("Button_Readme")->click();
  // The readme path is the program's directory plus "/readme.txt", handed to the desktop through
  // the scripted dialogs.
  QCOMPARE(d.dialogs.documents, std::vector<QString>{QCoreApplication::applicationDirPath() + "/readme.txt"});
}

void window_test::closing_with_marks_pending_asks_nothing_and_writes_nothing() {
  desk d;
  TForm1& f = *d.form;
  f.show();
  const std::string path = d.write_archive();
  const bytes before = read_file(path);
  d.open(path);
  d.mark(0, d.dir / "replacement.bmp");
  QVERIFY(f.button("Button_save")->isEnabled());
  f.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f));
  // Ctrl+O works while the list has focus; the count of chooser requests shows that it was asked.
  QTest::keyClick(f.ListBox, Qt::Key_O, Qt::ControlModifier);  // Ctrl+O shows the chooser; cancelled here
  QCOMPARE(d.dialogs.open_requests.size(), std::size_t{3});

  // Exit with a mark pending asks no question, empties the catalogue and leaves the archive's
  // bytes unchanged.
  f.button("Button_Exit")->click();
  QVERIFY(!f.isVisible());
  QVERIFY(f.state().cat.entries.empty());
  QVERIFY(d.dialogs.questions.empty());
  QCOMPARE(read_file(path), before);
}

void window_test::a_save_leaves_the_focus_on_the_list() {
  desk d;
  TForm1& f = *d.form;
  f.show();
  f.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f));
  d.open(d.write_archive());
  d.mark(0, write_file(d.dir / "replacement.bmp", "new"));
  QPushButton* save = f.button("Button_save");
  save->setFocus();
  // Queues the OK answer for the question that the save asks before it writes.
  d.dialogs.answers.push_back(platform::answer::ok);
  save->click();
  QVERIFY(!save->isEnabled());
  // Save is disabled once the save has run, and the focus must go to the list rather than stay on
  // a disabled button.
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.ListBox));
}

void window_test::a_million_rows_select_and_count_by_ranges() {
  desk d;
  TForm1& f = *d.form;
  platform::list_box& list = f.list();
  // Rows are made with no archive behind them; an empty list starts disabled, so it is enabled by
  // hand.
  list.set_enabled(true);
  list.reset_rows(1'000'000);
  QCOMPARE(f.list_model().rowCount(), 1'000'000);
  f.ListBox->selectAll();
  f.ListBox->selectionModel()->select(f.list_model().index(500'000, 0),
                                      QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  // Select-all minus one row must be counted from the runs, giving 1,000,000 - 1 = 999,999.
  QCOMPARE(list.selected_count(), std::size_t{999'999});
  QVERIFY(!list.is_selected(500'000));
  QVERIFY(list.is_selected(999'999));
  const auto rows = list.selected_rows();
  QCOMPARE(rows.size(), std::size_t{999'999});
  // Row 500,000 is skipped, so from that index on each entry is one higher: index 500,000 holds
  // row 500,001.
  QCOMPARE(rows[500'000], std::size_t{500'001});
  f.ListBox->scrollToBottom();
  // Rows with no catalogue entry give empty text, so painting the bottom of the list still works.
  QCOMPARE(f.list_model().index(999'999, 2).data().toString(), QString());  // no catalogue behind these rows
}

// The list keeps its selection as runs and shows the view only the rows in
// sight: clicks, Ctrl, Shift, a drag, the keys and select-all give the rows a
// list gives, and after a scroll every row in sight is painted as it is.
void window_test::the_mouse_and_keys_select_as_a_list_does_and_what_is_painted_follows_the_scroll() {
  desk d;
  TForm1& f = *d.form;
  platform::list_box& list = f.list();
  list.set_enabled(true);
  list.reset_rows(1000);
  f.show();
  f.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f));
  QWidget* rows = f.ListBox->viewport();
  // The centre of a row's name cell, where the clicks land.
  const auto at = [&](int row) { return f.ListBox->visualRect(f.list_model().index(row, 2)).center(); };
  const auto selected = [&] { return list.selected_rows(); };
  using v = std::vector<std::size_t>;

  QTest::mouseClick(rows, Qt::LeftButton, {}, at(3));
  QCOMPARE(selected(), (v{3}));
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, at(5));
  QCOMPARE(selected(), (v{3, 5}));
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ControlModifier, at(3));  // toggled off
  QCOMPARE(selected(), (v{5}));
  // Shift extends from the row clicked last, 3, even though that click turned it off, so the
  // selection becomes 3 to 8.
  QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, at(8));  // from the row clicked last
  QCOMPARE(selected(), (v{3, 4, 5, 6, 7, 8}));
  QTest::keyClick(f.ListBox, Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(selected(), (v{3, 4, 5, 6, 7, 8, 9}));
  // Up without a modifier moves the current row from 9 to 8 and leaves only that row selected.
  QTest::keyClick(f.ListBox, Qt::Key_Up);
  QCOMPARE(selected(), (v{8}));
  QTest::keyClick(f.ListBox, Qt::Key_End);  // the last row, as in a list
  QCOMPARE(selected(), (v{999}));
  // From the last row, Shift+Home selects rows 0 to 999, that is 1000 rows.
  QTest::keyClick(f.ListBox, Qt::Key_Home, Qt::ShiftModifier);
  QCOMPARE(list.selected_count(), std::size_t{1000});
  QTest::keyClick(f.ListBox, Qt::Key_Down);
  QCOMPARE(selected(), (v{1}));

  // A drag of the mouse from row 2 to row 6 and back to row 4, where rows do
  // not drag out: a selection that the drag keeps changing.
  f.ListBox->setDragEnabled(false);
  f.ListBox->scrollToTop();
  QTest::mousePress(rows, Qt::LeftButton, {}, at(2));
  QMouseEvent to_six(QEvent::MouseMove, at(6), rows->mapToGlobal(at(6)), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(rows, &to_six);
  QCOMPARE(selected(), (v{2, 3, 4, 5, 6}));
  QMouseEvent to_four(QEvent::MouseMove, at(4), rows->mapToGlobal(at(4)), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(rows, &to_four);
  QTest::mouseRelease(rows, Qt::LeftButton, {}, at(4));
  // Moving back from row 6 to row 4 shrinks the selection to 2 to 4.
  QCOMPARE(selected(), (v{2, 3, 4}));
  f.ListBox->setDragEnabled(true);

  QTest::keyClick(f.ListBox, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(list.selected_count(), std::size_t{1000});

  // Every other row, as a find selects them; then far down the list.
  std::vector<platform::row_run> every_other;
  // A run {row, row} holds one row, so 500 runs select the 500 even rows.
  for (std::size_t row = 0; row < 1000; row += 2) every_other.push_back({row, row});
  list.select_runs(every_other);
  QCOMPARE(list.selected_count(), std::size_t{500});
  for (const int offset : {0, 600, 990}) {
    f.ListBox->scrollTo(f.list_model().index(offset, 0), QAbstractItemView::PositionAtTop);
    // The rows at the viewport's top and bottom pixels bound the rows in sight; each of them must
    // be painted as selected exactly when it is even.
    const int top = f.ListBox->rowAt(0), bottom = f.ListBox->rowAt(rows->height() - 1);
    QVERIFY(top >= 0 && bottom >= top);
    for (int row = top; row <= bottom; ++row)
      QCOMPARE(f.ListBox->selectionModel()->isSelected(f.list_model().index(row, 1)), row % 2 == 0);
  }
  // Nothing selected in sight: the selection still clears.
  list.select_runs({{0, 0}});
  f.ListBox->scrollTo(f.list_model().index(999, 0));
  f.ListBox->clearSelection();
  QCOMPARE(list.selected_count(), std::size_t{0});
}

// The mouse pressed on a selected row and moved starts a drag of the rows, all
// of them still selected; pressed on another row, that row alone, as a file
// manager drags.
void window_test::a_press_on_the_selection_drags_every_selected_row() {
  archive::session state;
  // A model and view with no window around them, over an empty session, with 20 rows made by
  // count.
  ui::qt::entry_list_model model(state);
  ui::qt::entry_list_view view;
  view.setModel(&model);
  model.reset_rows(20);
  view.resize(400, 300);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QWidget* rows = view.viewport();
  const auto at = [&](int row) { return view.visualRect(model.index(row, 2)).center(); };
  // Presses on a row, moves 3 pixels down and then to the target row, and releases there.
  const auto drag_from_to = [&](int from, int to) {
    QTest::mousePress(rows, Qt::LeftButton, {}, at(from));
    for (const QPoint place : {at(from) + QPoint(0, 3), at(to)}) {
      QMouseEvent move(QEvent::MouseMove, place, rows->mapToGlobal(place), Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(rows, &move);
    }
    QTest::mouseRelease(rows, Qt::LeftButton, {}, at(to));
  };
  QSignalSpy drags(&view, &ui::qt::entry_list_view::drag_requested);
  // One run from 1 to 3 inclusive selects rows 1, 2 and 3.
  view.row_selection().set_runs({{1, 3}});

  // Pressing on row 2, which is selected, makes one drag request and keeps all three rows
  // selected.
  drag_from_to(2, 8);
  QCOMPARE(drags.count(), 1);
  QCOMPARE(view.row_selection().selected().rows(), (std::vector<std::size_t>{1, 2, 3}));

  // Pressing on row 10, which is not selected, makes a drag request with row 10 alone selected.
  drag_from_to(10, 12);
  QCOMPARE(drags.count(), 2);
  QCOMPARE(view.row_selection().selected().rows(), (std::vector<std::size_t>{10}));
}

// On Linux a backslash is a character of file names: a file chosen in a dialog or
// dropped on a row is that file, and the save writes its bytes.
void window_test::a_backslash_in_a_chosen_or_dropped_name_is_the_names_own() {
  desk d;
  TForm1& f = *d.form;
  d.open(d.write_archive());
  // The name holds a backslash; its 13 bytes, "by the dialog", must be what gets saved.
  d.mark(1, write_file(d.dir / "new\\readme.txt", std::string("by the dialog")));
  // The drop names a file holding the 7 bytes "dropped", on row 2. QTRY waits, because the mark
  // may follow the signal later.
  emit f.ListBox->files_dropped({QString::fromStdString(write_file(d.dir / "drop\\ped.wav", std::string("dropped")))}, 2);
  QTRY_VERIFY(f.state().cat.is_marked(2));
  d.dialogs.answers.push_back(platform::answer::ok);
  f.button("Button_save")->click();
  QCOMPARE(d.texts_of(ui::qt::box_kind::message), std::vector<QString>{});
  // The entry sizes of 13 and 7, and no message box, show that both files were read by their own
  // names.
  QCOMPARE(f.state().cat.entries[1].data_size, 13);
  QCOMPARE(f.state().cat.entries[2].data_size, 7);
}

void window_test::status_line_always_ends_on_the_last_text() {
  QLabel label;
  ui::qt::status_line status(label);
  // Passing true paints the text at once. Passing false lets the label lag, but it must end on the
  // last text given.
  status.show(" Busy...", true);
  QCOMPARE(label.text(), QString(" Busy..."));  // painted at once
  for (int i = 0; i < 1000; ++i)
    status.show(std::string(" ").append(std::to_string(i)).append(" files extracted."), false);
  // text() holds the last text at once, while the label catches up afterwards.
  QCOMPARE(status.text(), std::string(" 999 files extracted."));
  QTRY_COMPARE(label.text(), QString(" 999 files extracted."));
}

// Ctrl+F, Enter in the box, F3 and letters typed in the list, as the user's keys.
void window_test::finds_with_the_keys_and_types_ahead() {
  desk d;
  TForm1& f = *d.form;
  d.open(d.write_archive());
  f.show();
  f.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f));
  f.ListBox->setFocus();

  // The pattern is queued as the answer to the text box that Ctrl+F opens. It matches rows 0 and
  // 2, and row 0, the first match, becomes current.
  d.dialogs.texts.push_back(QString("*.b??"));
  QTest::keyClick(f.ListBox, Qt::Key_F, Qt::ControlModifier);
  QCOMPARE(d.dialogs.text_requests.size(), std::size_t{1});
  QCOMPARE(d.dialogs.text_requests[0].first, QString("Find entries"));
  QCOMPARE(f.list().selected_rows(), (std::vector<std::size_t>{0, 2}));
  QCOMPARE(f.list().item_index(), std::optional<std::size_t>(0));
  QTRY_COMPARE(f.StatusText->text(), QString(" 2 entries match."));
  // F3 moves the current row to the next match, and from the last match it wraps round to the
  // first.
  QTest::keyClick(f.ListBox, Qt::Key_F3);
  QCOMPARE(f.list().item_index(), std::optional<std::size_t>(2));
  QTest::keyClick(f.ListBox, Qt::Key_F3);
  QCOMPARE(f.list().item_index(), std::optional<std::size_t>(0));

  // Typing letters in the list selects the first row whose name starts with them and makes it
  // current.
  QTest::keyClicks(f.ListBox, "rea");  // notes/readme.txt
  QCOMPARE(f.list().selected_rows(), (std::vector<std::size_t>{1}));
  QCOMPARE(f.list().item_index(), std::optional<std::size_t>(1));
}

// F4 hands the working file to the desktop; one that nothing opens is told.
// A file dropped on a row marks it.
void window_test::edits_in_its_program_and_drops_in() {
  desk d;
  TForm1& f = *d.form;
  // The working copy for F4 goes under this folder, in a folder whose name starts with the
  // archive's name and "-", followed by the entry's path.
  f.set_edit_folder_base(d.dir / "edit");
  d.open(d.write_archive());
  f.show();
  f.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&f));
  d.select({1}, 1);
  // Makes the desktop report that no program opens the file, which must bring up a message box
  // naming that file in quotes.
  d.dialogs.no_opener = true;
  QTest::keyClick(f.ListBox, Qt::Key_F4);
  QCOMPARE(d.dialogs.documents.size(), std::size_t{1});
  const QString file = d.dialogs.documents[0];
  QVERIFY(file.startsWith(QString::fromStdString(d.dir / "edit/x.pak-")));
  QVERIFY(file.endsWith("/notes/readme.txt"));
  // The working file holds the entry's data, "hello".
  QCOMPARE(read_file(file.toStdString()), (bytes{'h', 'e', 'l', 'l', 'o'}));
  QCOMPARE(d.texts_of(ui::qt::box_kind::message), std::vector<QString>{"No program could open \"" + file + "\"."});

  const std::string replacement = write_file(d.dir / "new.txt", std::string("new"));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(replacement))});
  const QPoint on_row_2 = f.ListBox->visualRect(f.list_model().index(2, 1)).center();
  // The list must accept a drag of local file URLs entering over row 2 before the drop is
  // delivered.
  QDragEnterEvent enter(on_row_2, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.ListBox->viewport(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(on_row_2, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.ListBox->viewport(), &drop);
  QCoreApplication::processEvents();  // the drop is handled once it has ended
  QVERIFY(f.state().cat.is_marked(2));
  // The drop marks row 2 with the dropped file's local path as its replacement.
  QCOMPARE(f.state().cat.replacement_of(2), replacement);
  QTRY_COMPARE(f.StatusText->text(), QString(" File marked for replacement."));
}

QTEST_MAIN(window_test)
#include "window_test.moc"
