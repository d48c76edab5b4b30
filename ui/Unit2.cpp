/*
 * Shows a frameless modal splash dialog sized to its picture. A notice label, a scrolling thanks
 * line and a version label sit on top of the picture. A click on the picture or on either label
 * closes the dialog. On each show that the application itself asks for, the dialog centres itself
 * on its screen and restarts the scroll.
 */
#include "ui/Unit2.h"

#include <QScreen>
#include <QShowEvent>

#include "ui/splash_picture.h"
#include "ui/splash_texts.h"
#include "ui/splash_widgets.h"
#include "ui/window_font.h"

TForm_Splash* Form_Splash = nullptr;

TForm_Splash::TForm_Splash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Form_Splash"));
  setWindowTitle(QStringLiteral("Form_Splash"));
  setModal(true);
  QFont font = ui::window_font();
  setFont(font);

  // The picture is created first: Qt stacks later sibling widgets above earlier ones, so the
  // labels below paint over the picture.
  Image1 = new ui::clickable_picture(ui::splash_picture(), this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->move(0, 0);
  setFixedSize(Image1->size());  // the window sizes itself to the picture

  Label1 = new ui::shadow_label(QString::fromUtf8(ui::splash_notice), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QColor(0, 0, 128), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(13, 247, 425, 191);

  LMDScrollText1 = new ui::scroll_text(QString::fromUtf8(ui::splash_thanks), Qt::black, this);
  LMDScrollText1->setObjectName(QStringLiteral("LMDScrollText1"));
  LMDScrollText1->setGeometry(6, 387, 440, 20);

  LMDLabel1 = new ui::shadow_label(QString::fromUtf8(ui::version_label), Qt::AlignLeft | Qt::AlignVCenter, Qt::black, this);
  LMDLabel1->setObjectName(QStringLiteral("LMDLabel1"));
  LMDLabel1->setGeometry(343, 338, 25, 18);

  connect(Image1, &ui::clickable_picture::clicked, this, &TForm_Splash::Image1Click);
  connect(Label1, &ui::shadow_label::clicked, this, &TForm_Splash::Label1Click);
  // The version label shares the notice's handler, so a click on either one closes the dialog.
  connect(LMDLabel1, &ui::shadow_label::clicked, this, &TForm_Splash::Label1Click);
}

void TForm_Splash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. Those do not re-centre the dialog or restart its scroll.
  if (!event->spontaneous()) FormShow();
}

void TForm_Splash::FormShow() {
  // Aligns the two centres. For example, an available area at 0,0 of 1920x1040 has centre
  // (959,519), and a 450x420 dialog has centre (224,209), so the dialog moves to (735,310).
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  LMDScrollText1->restart();
}

void TForm_Splash::Image1Click() { close(); }

void TForm_Splash::Label1Click() { close(); }
