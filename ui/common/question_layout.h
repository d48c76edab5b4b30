#pragma once
// A question with details (the save's pending replacements): the text as
// it is, and the details in an area under the buttons that opens on demand,
// scrolls, and keeps the box within the screen's work area, as a Qt message
// box's "Show Details..." does.
#include <cstddef>
#include <string_view>

namespace ui::common {

inline constexpr const char* show_details_caption = "Show Details...";
inline constexpr const char* hide_details_caption = "Hide Details...";
// The details area shows this many lines at most before it scrolls.
inline constexpr int details_lines_shown = 10;

// The number of lines in a text; a last line without its line end counts.
std::size_t line_count(std::string_view text);

// The height of the details area for `lines` lines of `line_height` pixels
// (plus `frame` pixels of border), within `room` pixels, but never below
// three lines however little room there is.
int details_height(std::size_t lines, int line_height, int frame, int room);

}  // namespace ui::common
