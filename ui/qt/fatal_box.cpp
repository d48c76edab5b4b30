/*
 * Registers a fatal-message display that shows a modal plain-text box, titled with the application
 * title, with one OK button and widened so that its caption is not cut.
 */
#include "ui/qt/fatal_box.h"

#include <QMessageBox>

#include "platform/fatal.h"
#include "ui/qt/dialogs.h"

namespace ui::qt {

void install_fatal_message_box() {
  platform::set_fatal_display([](std::string_view message) {
    QMessageBox box(QMessageBox::NoIcon, app_title,
                    QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    keep_caption_whole(box);
    box.exec();
  });
}

}  // namespace ui::qt
