// Opens an archive in the main window on the offscreen platform and paints
// it; with --menu it then selects every row and opens the context menu, with
// --mark-all it runs "of all files (by files in original directories)".
// Prints how long each step took. bench/window.sh and bench/mark.sh time the
// whole process.
//   window_open ARCHIVE [--menu|--mark-all]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <cstdio>
#include <string_view>

#include "platform/files.h"
#include "tests/ui/scripted_dialogs.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/entry_list_view.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const bool menu = argc == 3 && std::string_view(argv[2]) == "--menu";
  const bool mark_all = argc == 3 && std::string_view(argv[2]) == "--mark-all";
  if (argc != 2 && !menu && !mark_all) {
    std::fprintf(stderr, "usage: window_open ARCHIVE [--menu|--mark-all]\n");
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
