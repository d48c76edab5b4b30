#include "commands/main_form.h"

#include <exception>

#include "commands/backup_commands.h"
#include "commands/load_archive.h"
#include "commands/mod_set_commands.h"
#include "commands/drag_out.h"
#include "commands/entry_report.h"
#include "commands/extraction_commands.h"
#include "commands/marking_commands.h"
#include "commands/save_changes.h"
#include "platform/edit_folder.h"
#include "platform/files.h"
#include "platform/locale_info.h"
#include "platform/registry.h"

namespace commands {

std::string readme_path(const std::string& program_file) {
  // The program's directory ends at its last separator; on Windows that is a
  // backslash, elsewhere a native path may use slashes.
  const auto cut = program_file.find_last_of("\\/");
  std::string directory = cut == std::string::npos ? std::string() : program_file.substr(0, cut);
  if (!directory.empty() && directory.back() == ':') directory += '\\';  // "C:\" stays a root
  return directory + "\\readme.txt";
}

std::string no_opener_text(const std::string& native_path) {
  return "No program could open \"" + native_path + "\".";
}

main_form::main_form() : edits_(std::string()) { set_edit_folder_base(platform::edit_base_folder()); }

void main_form::set_edit_folder_base(const std::string& base) {
  edits_ = edit_session(base);
  // ".../edit" and ".../drag" side by side.
  const auto cut = base.find_last_of("\\/");
  drag_folder_ = base.empty() ? std::string() : base.substr(0, cut == std::string::npos ? 0 : cut + 1) + "drag";
}

void main_form::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {  // platform_error and the like: shown, and the program goes on
    seams().window.show_error(error.what());
  } catch (...) {
    seams().window.show_error(std::string());
  }
}

void main_form::run(void (*command)(archive::session&, const platform::seams&)) { command(state_, seams()); }

void main_form::open_archive(const std::string& path) {
  guarded([&] {
    OpenDialog1.file_name = path;
    // Which working files hold no edit is known only while the old catalogue
    // (its marks) is there; they go once another archive has replaced it. A
    // refused file leaves the open archive, its working files and their watch.
    const std::vector<std::string> unedited = edits_.files_without_edits(state_, seams());
    // The watch ends before working files go: a folder being watched cannot always be emptied.
    watch_edits({}, false);
    bool loaded = false;
    try {
      loaded = commands::load_archive(state_, path, seams());
    } catch (...) {
      watch_edits(edits_.watched_files(), false);
      throw;
    }
    if (loaded) {
      edits_.leave(unedited);
      edits_.archive_opened(state_, seams());
      find_matches_.clear();  // rows of another catalogue
    }
    watch_edits(edits_.watched_files(), false);
    OpenDialog1.file_name = state_.archive_path;  // a refused file leaves the open archive named
    if (loaded) focus_list();
  });
}

std::string main_form::native_start(const std::string& directory) {
  return directory.empty() ? directory : seams().fs.native_path(directory);
}

std::optional<std::string> main_form::choose_file(file_dialog_component& dialog, bool to_save) {
  auto chosen =
      show_file_dialog({dialog.title, dialog.filter, dialog.default_suffix, native_start(dialog.initial_dir), to_save});
  if (chosen) dialog.file_name = *chosen;
  return chosen;
}

std::optional<std::string> main_form::choose_replacement_file() { return choose_file(OpenDialog2); }

std::optional<std::string> main_form::choose_mod_set(bool to_save) {
  auto chosen = choose_file(to_save ? SaveDialog1 : OpenDialog3, to_save);
  if (chosen) {
    // The next set is looked for where this one is.
    const auto cut = chosen->find_last_of("\\/");
    if (cut != std::string::npos) OpenDialog3.initial_dir = SaveDialog1.initial_dir = chosen->substr(0, cut + 1);
  }
  return chosen;
}

std::optional<std::string> main_form::choose_directory() {
  auto chosen = show_directory_dialog(LMDDirDlg1.caption, native_start(LMDDirDlg1.start()));
  if (chosen) LMDDirDlg1.path = *chosen;  // a cancel leaves the path as it was
  return chosen;
}

void main_form::FormCreate() {
  commands::release_catalogue(state_);
  state_.archive_path.clear();
  state_.decimal_separator = platform::user_decimal_separator();
  // A value that is not text throws here: game_directory stays empty and the
  // dialogs keep the directories they were made with.
  state_.game_directory.clear();
  state_.game_directory = platform::read_machine_string("SOFTWARE\\Orvane\\Dunmarrow", "InstallDir", "C:\\temp\\");
  OpenDialog1.initial_dir = state_.game_directory + "packs\\";
  LMDDirDlg1.initial_dir = state_.game_directory;
  LMDDirDlg1.path = state_.game_directory;
}

void main_form::FormCloseQuery() {
  watch_edits({}, false);
  edits_.leave(edits_.files_without_edits(state_, seams()));  // edits not saved stay for the next opening
  remove_drag_folder(drag_folder_);
  commands::release_catalogue(state_);
}

popup_menu_state main_form::PopupMenuPopup() { return popup_menu_state_of(state_.cat, seams().list); }

void main_form::Button_OpenClick() {
  if (const auto chosen = choose_file(OpenDialog1)) open_archive(*chosen);
}

void main_form::Button_ExitClick() { close_window(); }

void main_form::Button_saveClick() {
  // The command tells the user how it went.
  if (save_changes(state_, seams()) != save_outcome::saved) return;
  watch_edits({}, false);
  edits_.saved();
  // The save disabled its own button, which had the focus: the list takes it,
  // not whatever component comes next in the keyboard's order.
  focus_list();
}

void main_form::Timer1Timer() {
  // A box that is open already (a message of the start-up) comes first: the
  // splash would cover it. Timer1 keeps ticking until the box is closed.
  if (modal_box_open()) return;
  stop_timer();
  show_splash();
}

void main_form::Button_AboutClick() { show_splash(); }

void main_form::Button_ReadmeClick() { open_document(seams().fs.native_path(readme_path(program_file()))); }

void main_form::info_on_selectedClick() { info_on_selected(state_, seams()); }
void main_form::selected_to_originalClick() { run(selected_to_original); }
void main_form::selected_to_specifiedClick() { run(selected_to_specified); }
void main_form::all_to_originalClick() { run(all_to_original); }
void main_form::all_to_specifiedClick() { run(all_to_specified); }
void main_form::selected_by_fileClick() { run(selected_by_file); }
void main_form::selected_by_originalClick() { run(selected_by_original); }
void main_form::selected_by_specifiedClick() { run(selected_by_specified); }
void main_form::all_by_originalClick() { run(all_by_original); }
void main_form::remove_markerClick() { run(remove_marker); }
void main_form::save_marks_as_mod_setClick() { run(save_marks_as_mod_set); }
void main_form::mark_from_mod_setClick() { run(mark_from_mod_set); }
void main_form::restore_a_backupClick() { run(restore_a_backup); }

void main_form::FindClick() {
  const auto text = ask_find_text(find_text_);
  if (!text) return;
  find_text_ = *text;
  find_matches_ = find_and_select(state_, seams(), find_text_);
}

void main_form::find_nextClick() {
  if (find_text_.empty()) return FindClick();
  if (find_matches_.empty()) return;
  if (const auto row = next_match(find_matches_, seams().list.item_index())) seams().list.show_row(*row);
}

void main_form::edit_in_programClick() {
  const auto file = edits_.begin(state_, seams());
  if (!file) return;
  watch_edits(edits_.watched_files(), false);
  open_document(*file);
}

void main_form::EditedFilesChanged() {
  const bool resting = edits_.poll(state_, seams());
  watch_edits(edits_.watched_files(), resting);  // an editor that saves by renaming makes a new file to watch
}

void main_form::document_not_opened(const std::string& native_path) {
  seams().window.show_message(no_opener_text(native_path));
}

void main_form::FilesDropped(const std::vector<std::string>& paths, drop_place place, std::optional<std::size_t> row) {
  if (files_dropped(state_, seams(), paths, place, row) == drop_action::open_archive) open_archive(paths.front());
}

std::vector<std::string> main_form::ListBoxStartDrag() {
  // The files of the last drag may still be read by where they were dropped: they go now, not when it ended.
  return write_for_drag(state_, seams(), drag_folder_);
}

void main_form::ListBoxTyped(const std::string& key) { type_ahead_.type(state_, seams(), key); }

}  // namespace commands
