#pragma once
// The splash window's texts, shared by both windows.

namespace ui::common {

// The notice. The blank run after "Version" is made of no-break spaces so
// that the centred line keeps room for the version label at its right.
inline constexpr const char* splash_notice =
    "Stowix views and edits the pak files of the game \"Dunmarrow\".\n"
    "You use this program at your own risk.\n"
    "Careless handling of the game's resource files can make the game unstable or stop it from "
    "running. The author cannot be held responsible for any damage to your game or your system.\n"
    "\n"
    "Stowix is freeware. Please pass all of its files on together.\n"
    "Written by Brannoc, March to May 2003.  Version\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\n"
    "\n"
    "\"Dunmarrow\" \u00a9 2002 Orvane. All rights reserved.\n"
    "\n"
    "\n"
    "\n"
    "(Click to continue)\n";

inline constexpr const char* splash_thanks =
    "Thanks to Aldric and Mireth, and to the developers of Dunmarrow for a great game!   "
    "Special thanks to Tamsin and Hobb for their help and support in creating this program.   "
    "Greetings to Ashgrove, Bramble, Cinder, Dusk, Emberly, Fennick, Gorse, Harrow, Ivo, Juniper, Kestrel, "
    "Larkspur, Mossback, Nettle, Oakheart, Pell, Quill, Rook, Sable, Thistle, Umber, Vesper, Wren, Yarrow, "
    "Zephyr, Brackwater, Coldfen, Duskmere, Elderpike, Flint, Greystone, Hollin, Ironwood, Jasper "
    "and the rest of the Dunmarrow community!   :-)";

inline constexpr const char* version_label = "1.01";

// The ticker: one step every 20 ms; after 1000 steps the text, which entered
// at the right edge, has passed the left edge and stays out of sight.
inline constexpr int ticker_steps = 1000;
inline constexpr int ticker_step_ms = 20;

// The left edge of the ticker's text at a step, in an area `width` wide.
inline int ticker_text_left(int width, int text_width, int step) {
  const long long travel = static_cast<long long>(width) + text_width;
  return width - static_cast<int>(travel * step / ticker_steps);
}

}  // namespace ui::common
