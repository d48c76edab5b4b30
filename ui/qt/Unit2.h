#pragma once
// The splash window: a borderless picture with the notice, the version and
// the ticker of thanks, built from ui/common's table. Shown at start and by
// "About"; a click closes it.
#include <QDialog>

#include "ui/common/splash_layout.h"

namespace ui::qt {
class clickable_picture;
class shadow_label;
class scroll_text;
}  // namespace ui::qt

class TForm_Splash : public QDialog, public ui::common::splash_form {
  Q_OBJECT
 public:
  explicit TForm_Splash(QWidget* parent = nullptr);

  ui::qt::clickable_picture* Image1 = nullptr;
  ui::qt::shadow_label* Label1 = nullptr;
  ui::qt::scroll_text* LMDScrollText1 = nullptr;
  ui::qt::shadow_label* LMDLabel1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build_component(const ui::common::splash_component& component);
  void restart_ticker() override;
  void close_splash() override;
};

extern TForm_Splash* Form_Splash;
