#pragma once
#include <QIcon>

namespace ui::qt {

// The program's icon for title bars and task bars: the night sky and the
// mountains of the splash picture, in the usual icon sizes.
QIcon program_icon();

}  // namespace ui::qt
