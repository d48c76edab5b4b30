// stowix: the window program of Qel Stowix.
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <exception>

#include "platform/files.h"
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

void centre_on_screen(QWidget& window) {
  if (const QScreen* screen = window.screen())
    window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace

int main(int argc, char** argv) {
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
    // An archive named on the command line is opened as if chosen with "Open...".
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) form.open_archive(arguments.at(1).toStdString());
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
