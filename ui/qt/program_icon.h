#pragma once
#include <QIcon>

namespace ui::qt {

// The program's icon for title bars and task bars: the chest of
// packaging/icons/, in the sizes drawn from its SVG.
QIcon program_icon();

}  // namespace ui::qt
