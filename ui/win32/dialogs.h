#pragma once
// The native window's boxes and dialogs, each modal over `owner`: message
// boxes, the archive and replacement choosers (the common Open dialog) and
// the folder chooser. A counter tells whether one of them is open, so that
// the splash does not cover a box that start-up shows.
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "commands/form_dialogs.h"
#include "platform/window_seams.h"

namespace ui::win32 {

class dialogs {
 public:
  void set_owner(HWND owner) { owner_ = owner; }

  bool modal_open() const { return open_ > 0; }

  // A box with one OK button: no icon, or the error icon.
  void show_box(const std::string& caption, const std::string& text, bool error_icon);
  // The entry report's box, in the given font.
  void show_report(const std::string& caption, const std::string& text, HFONT font);
  // A question as a message box; one with details in a box of its own
  // (ui/win32/question_box.h) in the given font.
  platform::answer ask(const platform::question& q, HFONT font);
  // The common Open dialog (or Save As dialog, for a name to save as) with
  // the request's title, filter, default extension and starting directory;
  // the chosen file or nullopt.
  std::optional<std::string> open_file(const commands::file_dialog_request& request);
  // A table to choose one row of, in the given font; the row or nullopt.
  std::optional<std::size_t> choose_row(const platform::row_choice& choice, HFONT font);
  // The folder chooser; the chosen folder or nullopt.
  std::optional<std::string> choose_folder(const std::string& caption, const std::string& start_dir);
  // A small box with one text field that starts with `text`, OK and Cancel;
  // the text on Enter or OK, nullopt on cancel.
  std::optional<std::string> ask_text(const std::string& caption, const std::string& text);
  // Counts a modal showing of anything else (the splash).
  class modal_scope {
   public:
    explicit modal_scope(dialogs& owner) : owner_(owner) { ++owner_.open_; }
    ~modal_scope() { --owner_.open_; }
    modal_scope(const modal_scope&) = delete;
    modal_scope& operator=(const modal_scope&) = delete;

   private:
    dialogs& owner_;
  };

 private:
  int message_box(const std::wstring& text, const std::wstring& caption, UINT type);

  HWND owner_ = nullptr;
  int open_ = 0;
};

// "Name|*.a;*.b" as the Open dialog takes it: "Name\0*.a;*.b\0\0".
std::wstring open_dialog_filter(const std::string& filter);

}  // namespace ui::win32
