// The main window seam that both windows share, over a form whose toolkit
// part records what it is asked: the boxes and their captions, the status
// and progress painting, and the dialogs that commands::main_form shows and
// remembers (where each starts, what the user chose).
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "commands/main_form.h"
#include "platform/memory_list.h"
#include "platform/native_files.h"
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
  platform::answer ask(const platform::question&) override { return platform::answer::cancel; }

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
  void open_document(const std::string&) override {}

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
