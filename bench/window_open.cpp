// Opens an archive in the main window on the offscreen platform and paints
// it; with --menu it then selects every row and opens the context menu, with
// --mark-all it runs "of all files (by files in original directories)".
// Prints how long each step took. bench/window.sh and bench/mark.sh time the
// whole process. With --find it runs Find with each text five times and
// prints the time from Enter in the find box to the selection painted.
//   window_open ARCHIVE [--menu|--mark-all|--find TEXT...]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <string_view>

#include "commands/entry_find.h"
#include "platform/files.h"
#include "tests/ui/scripted_dialogs.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/entry_list_view.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const bool menu = argc == 3 && std::string_view(argv[2]) == "--menu";
  const bool mark_all = argc == 3 && std::string_view(argv[2]) == "--mark-all";
  const bool find = argc >= 4 && std::string_view(argv[2]) == "--find";
  if (argc != 2 && !menu && !mark_all && !find) {
    std::fprintf(stderr, "usage: window_open ARCHIVE [--menu|--mark-all|--find TEXT...]\n");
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
