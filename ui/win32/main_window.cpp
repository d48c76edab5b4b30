#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/win32/wide_text.h"

namespace win32_ui {

namespace {
constexpr const char* app_title = "Qel Stowix";
}

bool main_window::paint_due(ULONGLONG& last_paint) {
  const ULONGLONG now = GetTickCount64();
  if (now - last_paint < 33) return false;
  last_paint = now;
  return true;
}

void main_window::set_status(const std::string& text) {
  status_ = text;
  SendMessageW(parts_.status_bar, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(platform::widen(text).c_str()));
  // The last text is painted by the message loop at the latest.
  if (paint_due(status_painted_)) UpdateWindow(parts_.status_bar);
}

void main_window::set_file_label(const std::string& text, bool italic) {
  SendMessageW(parts_.file_label, WM_SETFONT, reinterpret_cast<WPARAM>(italic ? parts_.italic : parts_.upright), FALSE);
  SetWindowTextW(parts_.file_label, platform::widen(text).c_str());
  InvalidateRect(parts_.file_label, nullptr, TRUE);
}

void main_window::set_save_enabled(bool enabled) { EnableWindow(parts_.save_button, enabled); }

bool main_window::save_enabled() const { return IsWindowEnabled(parts_.save_button) != FALSE; }

void main_window::show_message(const std::string& text) { dialogs_.show_box(app_title, text, false); }

void main_window::show_report(const std::string& text, const std::string& caption) {
  dialogs_.show_report(caption, text, parts_.upright);
}

void main_window::show_error(const std::string& text) { dialogs_.show_box(app_title, text, true); }

platform::answer main_window::ask(const platform::question& q) { return dialogs_.ask(q); }

std::optional<std::string> main_window::choose_directory() {
  commands::directory_dialog_component& dialog = parts_.directory_dialog;
  const std::string& start = dialog.start();
  const auto chosen = dialogs_.choose_folder(dialog.caption, start.empty() ? start : fs_.native_path(start));
  if (!chosen) return std::nullopt;
  dialog.path = *chosen;
  return dialog.path;
}

std::optional<std::string> main_window::choose_replacement_file() {
  commands::file_dialog_component& dialog = parts_.replacement_dialog;
  const std::string& start = dialog.initial_dir;
  const auto chosen = dialogs_.open_file(dialog, start.empty() ? start : fs_.native_path(start));
  if (!chosen) return std::nullopt;
  dialog.file_name = *chosen;
  return dialog.file_name;
}

void main_window::show_progress(std::int64_t done, std::int64_t total) {
  HWND bar = parts_.progress;
  if (total <= 0) {
    ShowWindow(bar, SW_HIDE);
    return;
  }
  // The bar counts in int: scale to a thousand steps, whatever the units.
  const std::int64_t clamped = std::clamp<std::int64_t>(done, 0, total);
  const auto value = static_cast<int>(static_cast<long double>(clamped) * 1000 / static_cast<long double>(total));
  SendMessageW(bar, PBM_SETRANGE32, 0, 1000);
  SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(value), 0);
  if (!IsWindowVisible(bar)) ShowWindow(bar, SW_SHOWNA);
  if (paint_due(progress_painted_)) {
    UpdateWindow(parts_.status_bar);
    UpdateWindow(bar);
  }
}

}  // namespace win32_ui
