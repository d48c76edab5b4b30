// The main window seam that both windows share, over a form whose toolkit
// part records what it is asked: the boxes and their captions, the status
// and progress painting, and the dialogs that commands::main_form shows and
// remembers (where each starts, what the user chose).
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/main_form.h"
#include "platform/memory_list.h"
#include "platform/native_files.h"
#include "support/pak_builder.h"
#include "support/temp_dir.h"
#include "ui/common/form_window.h"

using ui::common::box_kind;

namespace {

struct recorded_box {
  box_kind kind;
  std::string caption;
  std::string text;
};

class recording_window : public ui::common::form_window {
 public:
  using form_window::form_window;

  void set_file_label(const std::string&, bool) override {}
  void set_save_enabled(bool enabled) override { save_ = enabled; }
  bool save_enabled() const override { return save_; }
  platform::answer ask(const platform::question&) override {
    if (answers.empty()) return platform::answer::cancel;
    const platform::answer next = answers.front();
    answers.pop_front();
    return next;
  }

  std::deque<platform::answer> answers;

  std::vector<recorded_box> boxes;
  std::vector<std::pair<std::string, bool>> shown_statuses;  // text, painted at once
  std::vector<int> bar;
  int bar_hidden = 0;
  int bar_painted = 0;

 private:
  void show_box(box_kind kind, const std::string& caption, const std::string& text) override {
    boxes.push_back({kind, caption, text});
  }
  void show_status(const std::string& text, bool paint_now) override { shown_statuses.emplace_back(text, paint_now); }
  void show_progress_bar(int per_mille) override { bar.push_back(per_mille); }
  void hide_progress_bar() override { ++bar_hidden; }
  void paint_progress_bar() override { ++bar_painted; }

  bool save_ = false;
};

// A form whose dialogs answer from a queue (empty: cancelled) and record how
// they were shown.
class dialog_form : public commands::main_form {
 public:
  dialog_form() : window(*this) {}

  platform::native_files fs;
  platform::memory_list list;
  recording_window window;
  std::deque<std::string> answers;
  std::vector<commands::file_dialog_request> file_requests;
  std::vector<std::pair<std::string, std::string>> directory_requests;  // caption, start
  std::vector<std::string> documents;
  std::vector<std::string> watched;
  archive::session& session() { return state_; }

 protected:
  platform::seams seams() override { return {fs, list, window}; }
  std::optional<std::string> show_file_dialog(const commands::file_dialog_request& request) override {
    file_requests.push_back(request);
    return next_answer();
  }
  std::optional<std::string> show_directory_dialog(const std::string& caption, const std::string& start) override {
    directory_requests.emplace_back(caption, start);
    return next_answer();
  }
  std::optional<std::size_t> show_row_choice(const platform::row_choice&) override { return std::nullopt; }
  void show_splash() override {}
  bool modal_box_open() const override { return false; }
  void stop_timer() override {}
  void focus_list() override {}
  void close_window() override {}
  std::string program_file() const override { return "C:\\Tools\\Stowix.exe"; }
  void open_document(const std::string& native_path) override { documents.push_back(native_path); }
  void watch_edits(const std::vector<std::string>& files, bool) override { watched = files; }
  std::optional<std::string> ask_find_text(const std::string&) override { return next_answer(); }

 private:
  std::optional<std::string> next_answer() {
    if (answers.empty()) return std::nullopt;
    std::string next = answers.front();
    answers.pop_front();
    return next;
  }
};

}  // namespace

TEST(form_window, boxes_carry_their_captions) {
  dialog_form form;
  platform::main_window& window = form.window;
  window.show_message("This file is not a Qel PAK file!");
  window.show_error("Invalid data type for 'InstallDir'");
  window.show_report("Name: \t\t\tx.bmp", "Info on File:  x.bmp");
  ASSERT_EQ(form.window.boxes.size(), 3u);
  EXPECT_EQ(form.window.boxes[0].kind, box_kind::message);
  EXPECT_EQ(form.window.boxes[0].caption, "Qel Stowix");
  EXPECT_EQ(form.window.boxes[1].kind, box_kind::error);
  EXPECT_EQ(form.window.boxes[1].caption, "Qel Stowix");
  EXPECT_EQ(form.window.boxes[1].text, "Invalid data type for 'InstallDir'");
  EXPECT_EQ(form.window.boxes[2].kind, box_kind::report);
  EXPECT_EQ(form.window.boxes[2].caption, "Info on File:  x.bmp");
  EXPECT_EQ(form.window.boxes[2].text, "Name: \t\t\tx.bmp");
}

TEST(form_window, status_and_progress) {
  dialog_form form;
  platform::main_window& window = form.window;
  window.set_status(" Busy...");
  EXPECT_EQ(window.status(), " Busy...");
  ASSERT_EQ(form.window.shown_statuses.size(), 1u);
  EXPECT_TRUE(form.window.shown_statuses[0].second) << "the first text is painted at once";

  window.show_progress(5, 10);
  window.show_progress(20, 10);
  EXPECT_EQ(form.window.bar, (std::vector<int>{500, 1000}));
  EXPECT_GE(form.window.bar_painted, 1);
  window.show_progress(0, 0);  // the command has ended
  EXPECT_EQ(form.window.bar_hidden, 1);
  EXPECT_EQ(form.window.bar.size(), 2u);
}

// LMDDirDlg1 starts in its initial directory, else in its path; a confirmed
// choice becomes its path, a cancel leaves it.
TEST(main_form_dialogs, the_directory_chooser_remembers_the_choice) {
  dialog_form form;
  platform::main_window& window = form.window;
  form.LMDDirDlg1.initial_dir.clear();
  form.LMDDirDlg1.path = "C:\\Games\\";

  form.answers.push_back("/srv/out");
  EXPECT_EQ(window.choose_directory(), std::optional<std::string>("/srv/out"));
  EXPECT_EQ(form.LMDDirDlg1.path, "/srv/out");
  EXPECT_EQ(window.choose_directory(), std::nullopt);  // cancelled
  EXPECT_EQ(form.LMDDirDlg1.path, "/srv/out");
  form.LMDDirDlg1.initial_dir = "C:\\Games\\";
  EXPECT_EQ(window.choose_directory(), std::nullopt);

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Specify directory for output", form.fs.native_path("C:\\Games\\")},
      {"Specify directory for output", form.fs.native_path("/srv/out")},  // where the last choice left it
      {"Specify directory for output", form.fs.native_path("C:\\Games\\")},
  };
  EXPECT_EQ(form.directory_requests, expected);
}

TEST(main_form_dialogs, the_file_choosers_show_their_components) {
  dialog_form form;
  platform::main_window& window = form.window;
  form.answers.push_back("/srv/new.bmp");
  EXPECT_EQ(window.choose_replacement_file(), std::optional<std::string>("/srv/new.bmp"));
  EXPECT_EQ(form.OpenDialog2.file_name, "/srv/new.bmp");
  EXPECT_EQ(window.choose_replacement_file(), std::nullopt);
  EXPECT_EQ(form.OpenDialog2.file_name, "/srv/new.bmp");

  form.Button_OpenClick();  // cancelled: nothing is opened
  EXPECT_TRUE(form.state().archive_path.empty());

  ASSERT_EQ(form.file_requests.size(), 3u);
  const commands::file_dialog_request& replacement = form.file_requests[0];
  EXPECT_EQ(replacement.title, "Choose file for replacement");
  EXPECT_EQ(replacement.filter, "all|*.*");
  EXPECT_EQ(replacement.default_suffix, "");
  EXPECT_EQ(replacement.start_dir, "");  // no initial directory: the toolkit's own choice
  const commands::file_dialog_request& archive = form.file_requests[2];
  EXPECT_EQ(archive.title, "Open PAK Archive");
  EXPECT_EQ(archive.filter, "Qel PAK Archive|*.pak;*.pk1");
  EXPECT_EQ(archive.default_suffix, "pak");
  EXPECT_EQ(archive.start_dir, form.fs.native_path("C:\\temp"));
}

TEST(main_form_dialogs, the_mod_set_choosers_save_and_open_where_the_last_set_was) {
  dialog_form form;
  platform::main_window& window = form.window;
  form.answers.push_back("/srv/sets/hud.set");
  EXPECT_EQ(window.choose_mod_set(true), std::optional<std::string>("/srv/sets/hud.set"));
  EXPECT_EQ(window.choose_mod_set(false), std::nullopt);

  ASSERT_EQ(form.file_requests.size(), 2u);
  EXPECT_TRUE(form.file_requests[0].to_save);
  EXPECT_EQ(form.file_requests[0].title, "Save marks as mod set");
  EXPECT_EQ(form.file_requests[0].default_suffix, "set");
  EXPECT_FALSE(form.file_requests[1].to_save);
  EXPECT_EQ(form.file_requests[1].title, "Mark from mod set");
  EXPECT_EQ(form.file_requests[1].start_dir, form.fs.native_path("/srv/sets/"));
}

// Ctrl+F asks for a text that starts as the last one; Enter selects the
// matches; F3 walks them from the focused row, wrapping.
TEST(main_form_find, find_then_next_match_wraps) {
  dialog_form form;
  for (const char* name : {"wall.bmp", "floor.bmp", "wall.txt", "x.wav"}) form.session().cat.add({}, "t\\", name);
  form.list.reset_rows(4);

  form.answers.push_back("WALL");
  form.FindClick();
  EXPECT_EQ(form.list.selected_rows(), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(form.list.item_index(), 0u);
  EXPECT_EQ(form.window.status(), " 2 entries match.");
  form.find_nextClick();
  EXPECT_EQ(form.list.item_index(), 2u);
  form.find_nextClick();
  EXPECT_EQ(form.list.item_index(), 0u) << "wraps";
  EXPECT_EQ(form.list.selected_rows(), (std::vector<std::size_t>{0, 2})) << "F3 moves the focus only";

  form.answers.push_back("*.zip");  // the box starts with the last text; no match changes nothing
  form.FindClick();
  EXPECT_EQ(form.window.status(), " 0 entries match.");
  EXPECT_EQ(form.list.selected_rows(), (std::vector<std::size_t>{0, 2}));
  form.FindClick();  // cancelled
  EXPECT_EQ(form.window.status(), " 0 entries match.");
  EXPECT_STREQ(commands::find_box_caption, "Find entries");
}

// "Read me" and F4 tell the user when no program opens the file.
TEST(main_form_documents, a_document_that_nothing_opens_is_told) {
  dialog_form form;
  form.document_not_opened("/opt/stowix/readme.txt");
  ASSERT_EQ(form.window.boxes.size(), 1u);
  EXPECT_EQ(form.window.boxes[0].kind, box_kind::message);
  EXPECT_EQ(form.window.boxes[0].text, "No program could open \"/opt/stowix/readme.txt\".");
}

// The whole round: F4 writes the entry into the working folder and hands it
// to its program; a change that has rested marks it; the save writes it into
// the archive and removes the working files.
TEST(main_form_edit, edit_mark_save_round) {
  testing_support::temp_dir dir;
  testing_support::pak_builder pak;
  pak.add("maps/a.txt", "old").add("b.txt", "keep");
  const std::string archive = testing_support::write_file(dir / "x.pak", pak.build());
  dialog_form form;
  form.set_edit_folder_base(dir / "edit");
  form.open_archive(archive);
  ASSERT_EQ(form.session().cat.entries.size(), 2u);
  form.list.select_only({0});
  form.edit_in_programClick();
  ASSERT_EQ(form.documents.size(), 1u);
  const std::string file = form.documents[0];
  EXPECT_EQ(form.watched, std::vector<std::string>{file});
  EXPECT_TRUE(std::filesystem::exists(file));

  testing_support::write_file(file, std::string("edited"));
  form.EditedFilesChanged();  // the watcher's notice: the change starts to rest
  EXPECT_FALSE(form.session().cat.is_marked(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  form.EditedFilesChanged();  // the window looks again
  ASSERT_TRUE(form.session().cat.is_marked(0));
  EXPECT_EQ(form.window.status(), " File marked for replacement. (edited in its program)");

  form.window.answers.push_back(platform::answer::ok);
  form.Button_saveClick();
  const testing_support::bytes saved = testing_support::read_file(archive);
  const archive::entry_type& entry = form.session().cat.entries.at(0);  // the saved archive, loaded again
  EXPECT_EQ(std::string(saved.begin() + entry.data_offset, saved.begin() + entry.data_offset + entry.data_size), "edited");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(form.watched.empty());
}

// A file that is not an archive leaves the open one with its working files
// and their watch; another archive takes their place, and the working file
// that holds no edit goes.
TEST(main_form_edit, a_refused_file_keeps_the_working_files) {
  testing_support::temp_dir dir;
  testing_support::pak_builder pak;
  pak.add("a.txt", "a");
  const std::string archive = testing_support::write_file(dir / "x.pak", pak.build());
  const std::string other = testing_support::write_file(dir / "y.pak", pak.build());
  const std::string not_an_archive = testing_support::write_file(dir / "n.pak", std::string("no archive"));
  dialog_form form;
  form.set_edit_folder_base(dir / "edit");
  form.open_archive(archive);
  form.list.select_only({0});
  form.edit_in_programClick();
  ASSERT_EQ(form.documents.size(), 1u);
  const std::string file = form.documents[0];

  form.open_archive(not_an_archive);
  EXPECT_EQ(form.session().archive_path, archive);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(form.watched, std::vector<std::string>{file});

  form.open_archive(other);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(form.watched.empty());
}
