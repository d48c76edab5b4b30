#pragma once
// The splash window of the native program: a borderless picture with the
// notice, the version and the ticker of thanks, laid out by ui/common's
// table and drawn by the window itself, at 96 dpi and scaled as a whole to
// the monitor's resolution (the picture smoothed, the text in an outline
// font). Shown modally at start and by "About"; a click closes it.
#include <windows.h>

#include <string>

#include "ui/common/splash_layout.h"
#include "ui/win32/window_kit.h"

class TForm_Splash : public ui::common::splash_form, private ui::win32::window {
 public:
  // `picture` is the resource id of the 452 x 452 bitmap.
  TForm_Splash(HWND owner, int picture);
  ~TForm_Splash() override;

  using window::handle;
  // Shows the window modally over its owner until a click closes it.
  void show_modal();

 private:
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) override;
  void restart_ticker() override;
  void close_splash() override;
  void paint(HDC dc);
  void advance_ticker();
  RECT ticker_text_rect() const;
  // The table's places (at 96 dpi) in the window's pixels.
  RECT on_screen(RECT place) const;

  HWND owner_;
  UINT dpi_ = 96;
  HBITMAP picture_ = nullptr;
  HFONT font_ = nullptr;
  int thanks_width_ = 0;
  int step_ = 0;
  bool ticking_ = false;
  bool showing_ = false;
};

extern TForm_Splash* Form_Splash;
