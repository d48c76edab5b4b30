#pragma once
// What the main window's handlers do, written once for every toolkit: each
// toolkit builds its widgets, draws, and forwards its events to these
// handlers.
#include <functional>
#include <optional>
#include <string>

#include "archive/catalogue.h"
#include "commands/dropped_files.h"
#include "commands/edit_in_program.h"
#include "commands/entry_find.h"
#include "commands/form_dialogs.h"
#include "commands/popup_menu_state.h"
#include "platform/seams.h"

namespace commands {

// The status line's text when the window opens.
inline constexpr const char* welcome_text =
    " Welcome to Stowix, Brannoc's tool for viewing/editing PAK files for \"Dunmarrow\".";

// The caption of the find box.
inline constexpr const char* find_box_caption = "Find entries";

// The message when no program opens a document (a native path).
std::string no_opener_text(const std::string& native_path);

// The program's directory (a drive's root keeps its backslash) and
// "\readme.txt": the file that "Read me" opens.
std::string readme_path(const std::string& program_file);

// The handlers of the main window. A toolkit's TForm1 derives from this,
// forwards its events to the handlers and gives them what they need of the
// window: the seams of the commands and the few hooks below.
class main_form {
 public:
  main_form();
  virtual ~main_form() = default;

  file_dialog_component OpenDialog1 = archive_chooser();
  file_dialog_component OpenDialog2 = replacement_chooser();
  file_dialog_component OpenDialog3 = mod_set_chooser();
  file_dialog_component SaveDialog1 = mod_set_saver();
  directory_dialog_component LMDDirDlg1;

  // What the window holds between commands: catalogue, archive, game directory.
  const archive::session& state() const { return state_; }

  // Runs a handler; an exception it throws goes to the exception display and
  // the program goes on.
  void guarded(const std::function<void()>& handler);

  // Loads an archive as a confirmed choice in OpenDialog1 would.
  void open_archive(const std::string& path);

  // The dialogs as the commands use them: each starts where its component
  // says and remembers what the user confirmed (LMDDirDlg1's path,
  // OpenDialog2's file name); nullopt on cancel.
  std::optional<std::string> choose_directory();
  std::optional<std::string> choose_replacement_file();
  // A mod set to open, or (to_save) the name to save one as; both start in
  // the folder of the last set chosen.
  std::optional<std::string> choose_mod_set(bool to_save);
  std::optional<std::size_t> choose_row(const platform::row_choice& choice) { return show_row_choice(choice); }

  void FormCreate();
  void FormCloseQuery();
  // What the context menu's items need to know of the selection, just before
  // it opens (the window's table says which item that enables).
  popup_menu_state PopupMenuPopup();
  void Button_OpenClick();
  void Button_ExitClick();
  void Button_saveClick();
  void Button_AboutClick();
  void Button_ReadmeClick();
  void Timer1Timer();
  void info_on_selectedClick();
  void selected_to_originalClick();
  void selected_to_specifiedClick();
  void all_to_originalClick();
  void all_to_specifiedClick();
  void selected_by_fileClick();
  void selected_by_originalClick();
  void selected_by_specifiedClick();
  void all_by_originalClick();
  void remove_markerClick();
  void save_marks_as_mod_setClick();
  void mark_from_mod_setClick();
  void restore_a_backupClick();
  // Ctrl+F: the find box; Enter in it selects what it finds.
  void FindClick();
  // F3: the focus to the next match of the last find, wrapping.
  void find_nextClick();
  // A key's text typed in the list (type-ahead).
  void ListBoxTyped(const std::string& key);
  // F4 and the menu: the selected entry in its own program.
  void edit_in_programClick();
  // The window's watcher saw a change to a file being edited, or the window
  // looks again as watch_edits asked.
  void EditedFilesChanged();
  // The desktop could not open a document that open_document was given.
  void document_not_opened(const std::string& native_path);

  // Files (native) dropped on the list (on `row`, if any) or elsewhere on the window.
  void FilesDropped(const std::vector<std::string>& paths, drop_place place, std::optional<std::size_t> row);
  // A drag of the selected rows begins: their files, written for it (native); empty: no drag.
  std::vector<std::string> ListBoxStartDrag();

  // Working files go below `base` (native) instead of the user's cache, and
  // the files of a drag beside them.
  void set_edit_folder_base(const std::string& base);

 protected:
  // Everything a command reaches outside the core.
  virtual platform::seams seams() = 0;
  // Shows a file dialog modally (its start directory native, or empty): one
  // to open a file, or one to name a file to save; the chosen file, or
  // nullopt on cancel.
  virtual std::optional<std::string> show_file_dialog(const file_dialog_request& request) = 0;
  // Shows a directory chooser modally (its start directory native, or empty);
  // the chosen directory, or nullopt on cancel.
  virtual std::optional<std::string> show_directory_dialog(const std::string& caption,
                                                           const std::string& start_dir) = 0;
  // Shows a table modally to choose one row; nullopt on cancel.
  virtual std::optional<std::size_t> show_row_choice(const platform::row_choice& choice) = 0;
  // Shows the splash window modally.
  virtual void show_splash() = 0;
  // True while a box or dialog of this program is open (the splash waits for it).
  virtual bool modal_box_open() const = 0;
  virtual void stop_timer() = 0;
  virtual void focus_list() = 0;
  // The close request of the title bar's close box.
  virtual void close_window() = 0;
  // The program file's full path.
  virtual std::string program_file() const = 0;
  // Shows the find box modally with `text` in its field; the text on Enter,
  // nullopt on cancel.
  virtual std::optional<std::string> ask_find_text(const std::string& text) = 0;
  // Hands a document (a native path) to the system's viewer. Where that
  // fails, now or later, the window calls document_not_opened.
  virtual void open_document(const std::string& native_path) = 0;
  // Watches these native files, each and its folder, and calls
  // EditedFilesChanged when one changes; with `look_again_soon` it calls it
  // once more about a tenth of a second later as well.
  virtual void watch_edits(const std::vector<std::string>& files, bool look_again_soon) = 0;

  archive::session state_;

 private:
  std::string find_text_;
  std::vector<std::size_t> find_matches_;
  type_ahead type_ahead_;
  edit_session edits_;
  std::string drag_folder_;

  void run(void (*command)(archive::session&, const platform::seams&));
  std::optional<std::string> choose_file(file_dialog_component& dialog, bool to_save = false);
  // A directory of the program's form as the system names it; empty stays empty.
  std::string native_start(const std::string& directory);
};

}  // namespace commands
