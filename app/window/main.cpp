// stowix: the window program of Qel Stowix.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <exception>
#include <string>

#include "app/window/window_arguments.h"
#include "platform/files.h"
#include "platform/native_paths.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/fatal_box.h"
#include "ui/qt/program_icon.h"
#include "ui/qt/window_font.h"

namespace {

void show_start_error(const QString& text) {
  QMessageBox box(QMessageBox::Critical, ui::qt::app_title, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// Standard output in full, or false.
bool write_all(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

void centre_on_screen(QWidget& window) {
  if (const QScreen* screen = window.screen())
    window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts: these need no display.
  const window_program::arguments given = window_program::read_arguments(argc, argv);
  switch (given.what) {
    case window_program::arguments::action::help:
      return write_all(window_program::help_text()) ? 0 : 1;
    case window_program::arguments::action::version:
      return write_all(window_program::version_text()) ? 0 : 1;
    case window_program::arguments::action::wrong:
      std::fprintf(stderr, "stowix: %s\n", given.problem.c_str());
      return 2;
    case window_program::arguments::action::open_window:
      break;
  }

  QApplication application(argc, argv);
  // No display name: Qt would append it to every window's title, and each
  // window carries exactly its own caption.
  QApplication::setApplicationName(ui::qt::app_title);
  QApplication::setWindowIcon(ui::qt::program_icon());
  // Desktops find the icon and the name through the installed desktop entry.
  QApplication::setDesktopFileName(QStringLiteral("io.github.qelstowix.QelStowix"));
  // Message boxes, menus and dialogs are windows of their own and take the
  // application's font, not the main window's.
  QApplication::setFont(ui::qt::window_font());
  ui::qt::install_fatal_message_box();
  try {
    ui::qt::real_dialogs dialogs;
    TForm1 form(dialogs, platform::system_files());
    Form1 = &form;
    TForm_Splash splash(&form);
    Form_Splash = &splash;
    form.set_splash(&splash);

    centre_on_screen(form);
    form.show();
    // An archive named on the command line is opened as if chosen with
    // "Open...", by the bytes the system gave: a name that is not UTF-8
    // still names its file.
    if (!given.archive.empty()) form.open_archive(platform::program_form_of_native(given.archive));
    QApplication::exec();
    Form_Splash = nullptr;
    Form1 = nullptr;
  } catch (const std::exception& error) {
    show_start_error(QString::fromStdString(error.what()));
  } catch (...) {
    show_start_error(QString());
  }
  return 0;
}
