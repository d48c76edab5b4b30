#pragma once
// A modal table to choose one row of: a text above, the rows in a report
// list, OK and Cancel; centred over its owner. A double-click or Enter on a
// row chooses it.
#include <windows.h>

#include <cstddef>
#include <optional>

#include "platform/window_seams.h"

namespace ui::win32 {

std::optional<std::size_t> show_row_choice_box(HWND owner, HFONT font, const platform::row_choice& choice);

}  // namespace ui::win32
