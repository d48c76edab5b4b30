/*
 * Builds the frameless modal splash dialog from the shared component table. Each entry becomes a
 * picture, a word-wrapped label or a scrolling text placed at its rectangle, and an entry's click
 * action is wired to its widget when that widget can report clicks. The window takes the picture's
 * size. On each show the program asks for, it centres itself on the screen and then calls
 * FormShow. restart_ticker and close_splash are the overrides the shared splash_form code calls
 * back into.
 */
#include "ui/qt/Unit2.h"

#include <QScreen>
#include <QShowEvent>

#include "ui/qt/splash_picture.h"
#include "ui/qt/splash_widgets.h"
#include "ui/qt/window_font.h"

TForm_Splash* Form_Splash = nullptr;

namespace common = ui::common;

namespace {
// Red, green and blue map straight across; the QColor is fully opaque.
QColor qt_colour(common::colour ink) { return QColor(ink.red, ink.green, ink.blue); }
}  // namespace

TForm_Splash::TForm_Splash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QString::fromLatin1(common::splash_caption));
  setWindowTitle(QString::fromLatin1(common::splash_caption));
  setModal(true);
  setFont(ui::qt::window_font());
  for (const common::splash_component& component : common::splash_components) build_component(component);
  // Image1 is set only by a picture component, so the table must hold one and it is built by the
  // loop before this line.
  setFixedSize(Image1->size());  // the window sizes itself to the picture
}

void TForm_Splash::build_component(const common::splash_component& component) {
  // A null text becomes an empty string. Texts are read as UTF-8, while names and the caption are
  // read as Latin-1.
  const QString text = component.text ? QString::fromUtf8(component.text) : QString();
  const QColor ink = qt_colour(component.ink);
  QWidget* widget = nullptr;
  // Each kind stores its widget both in the local pointer and in its named member. A later
  // component of the same kind replaces that member.
  switch (component.kind) {
    case common::splash_kind::picture:
      widget = Image1 = new ui::qt::clickable_picture(ui::qt::splash_picture(), this);
      break;
    case common::splash_kind::notice:
      widget = Label1 = new ui::qt::shadow_label(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, ink, this);
      break;
    case common::splash_kind::ticker:
      widget = LMDScrollText1 = new ui::qt::scroll_text(text, ink, this);
      break;
    case common::splash_kind::version:
      widget = LMDLabel1 = new ui::qt::shadow_label(text, Qt::AlignLeft | Qt::AlignVCenter, ink, this);
      break;
  }
  widget->setObjectName(QString::fromLatin1(component.name));
  const common::rect& place = component.place;
  if (component.kind == common::splash_kind::picture)
    widget->move(place.left, place.top);  // it sizes itself to the picture
  else
    widget->setGeometry(place.left, place.top, place.width, place.height);
  if (!component.click) return;
  // The action is copied into the lambda. std::invoke lets it be a pointer to a splash_form member
  // or any callable that takes the form.
  const auto clicked = [this, click = component.click] { std::invoke(click, static_cast<common::splash_form&>(*this)); };
  // Only widgets derived from clickable_part emit clicked. For any other kind of widget, the
  // action is not connected.
  if (auto* part = qobject_cast<ui::qt::clickable_part*>(widget))
    connect(part, &ui::qt::clickable_part::clicked, this, clicked);
}

void TForm_Splash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example restoring after a minimise. Only
  // the program's own show recentres the window and runs FormShow.
  if (event->spontaneous()) return;
  // Example: an available area of 1920x1040 at (0,0) has its centre at (959,519). A 400x300
  // dialog's rect centre is (199,149), so the dialog moves to (760,370).
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  FormShow();
}

// Requires a ticker component in the table, or LMDScrollText1 is still null.
void TForm_Splash::restart_ticker() { LMDScrollText1->restart(); }

void TForm_Splash::close_splash() { close(); }
