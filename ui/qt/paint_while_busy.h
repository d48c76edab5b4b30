#pragma once
// A command runs to its end without going back to the event loop. So that
// its window does not look hung meanwhile, the command lets the window
// repaint now and then: closed dialogs vanish, status texts and progress
// show. Nothing else is delivered then: clicks, keys, drops, close requests
// and timer ticks are dropped or wait, so the user still cannot work with
// the window until the command has ended.
namespace ui::qt {

void paint_while_busy();

}  // namespace ui::qt
