/*
 * Carries out the form window's display requests on the native controls held in parts_, and sends
 * boxes and questions to dialogs_. The window keeps the current upright and italic fonts, and
 * remembers the label's slant, so that a later set_fonts call can reapply the right one. The
 * status text, the progress bar and the label are changed through messages, and painting is forced
 * only when a caller asks for it.
 */
#include "ui/win32/main_window.h"

#include <commctrl.h>

#include "platform/win32/wide_text.h"

namespace ui::win32 {

void main_window::set_file_label(const std::string& text, bool italic) {
  // Kept so that set_fonts can give the label the matching font at a new resolution.
  italic_label_ = italic;
  // No redraw here: the text changes next, and the invalidation below repaints both at once.
  SendMessageW(parts_.file_label, WM_SETFONT, reinterpret_cast<WPARAM>(italic ? parts_.italic : parts_.upright), FALSE);
  SetWindowTextW(parts_.file_label, platform::widen(text).c_str());
  InvalidateRect(parts_.file_label, nullptr, TRUE);
}

void main_window::set_fonts(HFONT upright, HFONT italic) {
  parts_.upright = upright;
  parts_.italic = italic;
  // The new handles also serve later labels, questions and reports; TRUE repaints the label now.
  SendMessageW(parts_.file_label, WM_SETFONT, reinterpret_cast<WPARAM>(italic_label_ ? italic : upright), TRUE);
}

void main_window::set_save_enabled(bool enabled) { EnableWindow(parts_.save_button, enabled); }

bool main_window::save_enabled() const { return IsWindowEnabled(parts_.save_button) != FALSE; }

platform::answer main_window::ask(const platform::question& q) { return dialogs_.ask(q, parts_.upright); }

void main_window::show_box(common::box_kind kind, const std::string& caption, const std::string& text) {
  // Reports get their own box in the upright font; every other kind goes to a plain message box,
  // flagged as an error only for box_kind::error.
  if (kind == common::box_kind::report)
    dialogs_.show_report(caption, text, parts_.upright);
  else
    dialogs_.show_box(caption, text, kind == common::box_kind::error);
}

void main_window::show_status(const std::string& text, bool paint_now) {
  // The widened temporary lives until the end of this statement, so its pointer stays valid for
  // the whole synchronous SendMessageW.
  SendMessageW(parts_.status_bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(platform::widen(text).c_str()));
  // Else the message loop paints it.
  if (paint_now) UpdateWindow(parts_.status_bar);
}

void main_window::show_progress_bar(int per_mille) {
  // The range is set again on every call, from 0 to common::progress_steps, so the position is
  // always read against that scale.
  SendMessageW(parts_.progress, PBM_SETRANGE32, 0, common::progress_steps);
  SendMessageW(parts_.progress, PBM_SETPOS, static_cast<WPARAM>(per_mille), 0);
  // SW_SHOWNA shows the bar without activating it or taking focus.
  if (!IsWindowVisible(parts_.progress)) ShowWindow(parts_.progress, SW_SHOWNA);
}

void main_window::hide_progress_bar() { ShowWindow(parts_.progress, SW_HIDE); }

void main_window::paint_progress_bar() {
  // Paints any invalid area of both controls now instead of waiting for the message loop.
  UpdateWindow(parts_.status_bar);
  UpdateWindow(parts_.progress);
}

}  // namespace ui::win32
