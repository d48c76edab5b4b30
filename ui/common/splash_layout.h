#pragma once
// The splash window Form_Splash as data: its components back to front, with
// their places, texts, colours and click handlers, and the handlers
// themselves, for both windows.
#include "ui/common/form_layout.h"
#include "ui/common/splash_texts.h"

namespace ui::common {

struct colour {
  unsigned char red;
  unsigned char green;
  unsigned char blue;
};
inline constexpr colour navy{0, 0, 128};
inline constexpr colour black{0, 0, 0};
// Every text of the splash has a silver shadow, this far down and to the right.
inline constexpr colour shadow_colour{192, 192, 192};
inline constexpr int shadow_depth = 2;

inline constexpr const char* splash_caption = "Form_Splash";  // never seen: the window has no title bar

// The splash window's handlers. A toolkit's TForm_Splash derives from this
// and gives the two hooks.
class splash_form {
 public:
  virtual ~splash_form() = default;
  // Every showing runs the ticker once from its start.
  void FormShow() { restart_ticker(); }
  void Image1Click() { close_splash(); }
  void Label1Click() { close_splash(); }

 protected:
  virtual void restart_ticker() = 0;
  // Ends the modal showing and hides the window.
  virtual void close_splash() = 0;
};

using splash_handler = void (splash_form::*)();

enum class splash_kind { picture, notice, ticker, version };

struct splash_component {
  const char* name;
  splash_kind kind;
  rect place;
  const char* text;
  colour ink;
  splash_handler click;  // nullptr: a click on it does nothing
};

inline constexpr splash_component splash_components[] = {
    {"Image1", splash_kind::picture, {0, 0, 452, 452}, nullptr, black, &splash_form::Image1Click},
    {"Label1", splash_kind::notice, {13, 247, 425, 191}, splash_notice, navy, &splash_form::Label1Click},
    {"LMDScrollText1", splash_kind::ticker, {6, 387, 440, 20}, splash_thanks, black, nullptr},
    {"LMDLabel1", splash_kind::version, {343, 338, 25, 18}, version_label, black, &splash_form::Label1Click},
};

// The window is as large as its picture.
inline constexpr rect splash_area = splash_components[0].place;

// The component of that kind.
const splash_component& splash_part(splash_kind kind);
// The front-most component at a point of the client area; nullptr outside.
const splash_component* splash_component_at(int x, int y);

}  // namespace ui::common
