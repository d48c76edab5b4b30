// Opens an archive in the main window on the offscreen platform and paints
// it; with --menu it then selects every row and opens the context menu, with
// --mark-all it runs "of all files (by files in original directories)", with
// --select it answers the list selection's input that
// bench/window_select_win32.cpp sends the native window.
// Prints how long each step took. bench/window.sh, bench/mark.sh and
// bench/select_win32.sh run it. With --find it runs Find with each text five
// times and prints the time from Enter in the find box to the selection painted
// (bench/find.sh).
//   window_open ARCHIVE [--menu|--mark-all|--select|--find TEXT...]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <string_view>

#include "commands/entry_find.h"
#include "platform/files.h"
#include "tests/ui/scripted_dialogs.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/entry_list_view.h"

namespace {

// The selection steps, each timed until the list is painted.
void measure_selection(TForm1& form) {
  QTableView& view = *form.ListBox;
  platform::list_box& rows = form.list();
  const auto step = [&](const char* what, const std::function<void()>& action) {
    QElapsedTimer clock;
    clock.start();
    action();
    QApplication::processEvents();
    const auto current = rows.item_index();
    std::printf("%-44s %9.1f ms  (selected %zu, focus %lld)\n", what, clock.nsecsElapsed() / 1e6, rows.selected_count(),
                current ? static_cast<long long>(*current) : -1LL);
    std::fflush(stdout);
  };
  const auto click = [&](int row, Qt::KeyboardModifiers with) {
    const QRect place = view.visualRect(view.model()->index(row, 1));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, with, place.center());
  };
  const auto key = [&](Qt::Key code, Qt::KeyboardModifiers with = Qt::NoModifier) {
    QTest::keyClick(&view, code, with);
  };
  const int count = static_cast<int>(rows.row_count());
  std::printf("rows %d\n", count);
  step("click on a row", [&] { click(3, Qt::NoModifier); });
  step("Down", [&] { key(Qt::Key_Down); });
  // A table view goes to its last row with Ctrl+End (End goes to the row's last column).
  step("End", [&] { key(Qt::Key_End, Qt::ControlModifier); });
  step("PgUp", [&] { key(Qt::Key_PageUp); });
  step("20 x PgUp", [&] {
    for (int k = 0; k < 20; ++k) key(Qt::Key_PageUp);
  });
  step("Home", [&] { key(Qt::Key_Home, Qt::ControlModifier); });
  step("Shift+click at the end (every row but a few)", [&] {
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    click(count - 5, Qt::ShiftModifier);
  });
  step("Shift+Up", [&] { key(Qt::Key_Up, Qt::ShiftModifier); });
  step("click on a row (a million were selected)", [&] { click(count - 20, Qt::NoModifier); });
  step("Ctrl+A", [&] { key(Qt::Key_A, Qt::ControlModifier); });
  step("the menu's enabling, all selected", [&] { form.PopupMenuPopup(); });
  step("the selected rows a command reads", [&] {
    if (rows.selected_rows().size() != rows.row_count()) std::printf("wrong selection\n");
  });
  step("Ctrl+click (toggle one of all)", [&] { click(count - 19, Qt::ControlModifier); });
  step("Down (a million were selected)", [&] { key(Qt::Key_Down); });
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const bool menu = argc == 3 && std::string_view(argv[2]) == "--menu";
  const bool mark_all = argc == 3 && std::string_view(argv[2]) == "--mark-all";
  const bool select = argc == 3 && std::string_view(argv[2]) == "--select";
  const bool find = argc >= 4 && std::string_view(argv[2]) == "--find";
  if (argc != 2 && !menu && !mark_all && !select && !find) {
    std::fprintf(stderr, "usage: window_open ARCHIVE [--menu|--mark-all|--select|--find TEXT...]\n");
    return 2;
  }
  scripted_dialogs dialogs;
  TForm1 form(dialogs, platform::system_files());
  form.Timer1->stop();  // no splash in a measurement
  form.show();
  QApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  form.open_archive(argv[1]);
  QApplication::processEvents();  // the rows are painted
  const qint64 open_ms = clock.elapsed();
  if (select) {
    measure_selection(form);
    return 0;
  }
  if (mark_all) {
    clock.restart();
    form.menu_item("all_by_original")->trigger();
    QApplication::processEvents();
    const qint64 mark_ms = clock.elapsed();
    std::printf("rows %zu, open and paint %lld ms, mark all by original files %lld ms:%s\n",
                form.state().cat.entries.size(), static_cast<long long>(open_ms), static_cast<long long>(mark_ms),
                form.StatusText->text().toStdString().c_str());
    return 0;
  }
  if (find) {
    for (int k = 3; k < argc; ++k) {
      std::vector<qint64> times, matching, selecting;
      for (int round = 0; round < 5; ++round) {
        clock.restart();
        (void)commands::find_rows(form.state().cat, argv[k]);  // the names alone, for comparison
        matching.push_back(clock.elapsed());
        form.ListBox->clearSelection();
        QApplication::processEvents();
        dialogs.texts.push_back(QString::fromUtf8(argv[k]));
        // The box answers at once: what is timed is Enter to the selection on screen.
        clock.restart();
        form.FindClick();
        selecting.push_back(clock.elapsed());
        QApplication::processEvents();
        times.push_back(clock.elapsed());
      }
      std::sort(times.begin(), times.end());
      std::sort(matching.begin(), matching.end());
      std::sort(selecting.begin(), selecting.end());
      std::printf("find \"%s\" in %zu rows:%s selected %zu, median %lld ms (of %lld..%lld; matching the names alone %lld, "
                  "selected before painting %lld)\n",
                  argv[k], form.state().cat.entries.size(), form.StatusText->text().toStdString().c_str(),
                  form.list().selected_count(), static_cast<long long>(times[2]), static_cast<long long>(times[0]),
                  static_cast<long long>(times[4]), static_cast<long long>(matching[2]), static_cast<long long>(selecting[2]));
    }
    return 0;
  }
  if (!menu) {
    std::printf("rows %zu, open and paint %lld ms\n", form.state().cat.entries.size(), static_cast<long long>(open_ms));
    return 0;
  }

  clock.restart();
  form.ListBox->selectAll();
  form.PopupMenu->popup(form.ListBox->mapToGlobal(QPoint(40, 40)));  // runs PopupMenuPopup first
  QApplication::processEvents();
  const qint64 menu_ms = clock.elapsed();
  form.PopupMenu->close();

  std::printf("rows %lld, open and paint %lld ms, select all and open the menu %lld ms\n",
              static_cast<long long>(form.state().cat.entries.size()), static_cast<long long>(open_ms),
              static_cast<long long>(menu_ms));
  return 0;
}
