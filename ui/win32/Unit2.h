#pragma once
// The splash window of the native program: a borderless picture with the
// notice, the version and the ticker of thanks, all drawn by the window
// itself. Shown modally at start and by "About"; a click closes it.
#include <windows.h>

#include <string>

class TForm_Splash {
 public:
  // Components, as places in the window's client area.
  static constexpr RECT Image1{0, 0, 452, 452};
  static constexpr RECT Label1{13, 247, 13 + 425, 247 + 191};
  static constexpr RECT LMDScrollText1{6, 387, 6 + 440, 387 + 20};
  static constexpr RECT LMDLabel1{343, 338, 343 + 25, 338 + 18};

  // `picture` is the resource id of the 452 x 452 bitmap.
  TForm_Splash(HWND owner, int picture);
  ~TForm_Splash();
  TForm_Splash(const TForm_Splash&) = delete;
  TForm_Splash& operator=(const TForm_Splash&) = delete;

  HWND handle() const { return window_; }
  // Shows the window modally over its owner until a click closes it.
  void show_modal();
  bool showing() const { return showing_; }
  int ticker_step() const { return step_; }

  void FormShow();
  void Image1Click();
  void Label1Click();

 private:
  static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
  void paint(HDC dc);
  void close();
  void advance_ticker();
  RECT ticker_text_rect() const;

  HWND owner_;
  HWND window_ = nullptr;
  HBITMAP picture_ = nullptr;
  HFONT font_ = nullptr;
  std::wstring notice_;
  std::wstring thanks_;
  std::wstring version_;
  int thanks_width_ = 0;
  int step_ = 0;
  bool ticking_ = false;
  bool showing_ = false;
};

extern TForm_Splash* Form_Splash;
