// The window program's command line: --help and --version on the terminal
// without a display, wrong words in one line, and an archive named by the
// system's bytes (a name that is not UTF-8, a name with a backslash).
#include <QLabel>
#include <QtTest>
#include <string>
#include <vector>

#include "app/window/window_arguments.h"
#include "platform/native_paths.h"
#include "support/cli_runner.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/status_line.h"
#include "scripted_dialogs.h"
#include "window_desk.h"

using namespace testing_support;

class window_program_test : public QObject {
  Q_OBJECT
 private slots:
  void answers_on_the_terminal_without_a_display();
  void reads_its_words_before_qt();
  void opens_the_archive_by_the_bytes_of_its_name();
};

void window_program_test::answers_on_the_terminal_without_a_display() {
  // No display of any kind, and no platform chosen: Qt would stop at once.
  const std::vector<std::string> no_display = {"LC_ALL=C", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
  const auto help = run_program(STOWIX_WINDOW, {{"--help"}, {}, {}, no_display});
  QCOMPARE(help.status, 0);
  QVERIFY2(help.out.rfind("Usage: stowix [ARCHIVE]\n", 0) == 0, help.out.c_str());
  QCOMPARE(help.err, std::string());
  const auto version = run_program(STOWIX_WINDOW, {{"--version"}, {}, {}, no_display});
  QCOMPARE(version.status, 0);
  QCOMPARE(version.out, std::string("stowix " STOWIX_VERSION " (Qel Stowix " STOWIX_VERSION_LABEL ")\n"));
  QCOMPARE(version.err, std::string());

  const auto wrong = run_program(STOWIX_WINDOW, {{"--bogus", "x.pak"}, {}, {}, no_display});
  QCOMPARE(wrong.status, 2);
  QCOMPARE(wrong.out, std::string());
  QCOMPARE(wrong.err, std::string("stowix: unknown option --bogus (stowix --help lists the options)\n"));
}

void window_program_test::reads_its_words_before_qt() {
  using action = window_program::arguments::action;
  const struct {
    std::vector<const char*> words;  // after the program's name
    action what;
    std::string archive;
    std::string problem;
  } cases[] = {
      {{}, action::open_window, "", ""},
      {{"x.pak"}, action::open_window, "x.pak", ""},
      {{"x.pak", "--help"}, action::help, "x.pak", ""},
      {{"-h"}, action::help, "", ""},
      {{"--version", "--bogus"}, action::version, "", ""},
      // Qt's own options pass, with their values.
      {{"-platform", "offscreen", "-style=fusion", "--reverse", "x.pak"}, action::open_window, "x.pak", ""},
      {{"-", "--", "-x.pak"}, action::wrong, "-", "one archive at a time (also given: -x.pak)"},
      {{"--", "--help"}, action::open_window, "--help", ""},
      {{"-platform"}, action::wrong, "", "option -platform needs a value"},
      {{"-x"}, action::wrong, "", "unknown option -x (stowix --help lists the options)"},
      {{"a.pak", "b.pak"}, action::wrong, "a.pak", "one archive at a time (also given: b.pak)"},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"stowix"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const auto read = window_program::read_arguments(static_cast<int>(argv.size()), argv.data());
    const std::string shown = c.words.empty() ? "(none)" : c.words.front();
    QVERIFY2(read.what == c.what, shown.c_str());
    QCOMPARE(read.archive, c.archive);
    QCOMPARE(read.problem, c.problem);
  }
}

void window_program_test::opens_the_archive_by_the_bytes_of_its_name() {
  // "é.pak" in Latin-1, which no UTF-8 reading can give back, and a name
  // whose backslash is a character of its own on Linux.
  for (const std::string& name : {std::string("\xE9t\xE9.pak"), std::string("a\\b.pak")}) {
    desk d;
    const std::string path = d.write_archive(name);
    const char* argv[] = {"stowix", path.c_str()};
    const auto read = window_program::read_arguments(2, argv);
    QCOMPARE(read.archive, path);
    d.form->open_archive(platform::program_form_of_native(read.archive));
    QTRY_COMPARE(d.form->StatusText->text(),
                 QString(" Package opened, 4 entries found and analyzed. Right-click on a list entry for options."));
    QCOMPARE(d.form->list_model().rowCount(), 4);
    // The label shows the path as the system names it.
    QCOMPARE(d.form->Label_File->text(), " " + QFile::decodeName(QByteArray::fromStdString(path)));
  }
}

QTEST_MAIN(window_program_test)
#include "window_program_test.moc"
