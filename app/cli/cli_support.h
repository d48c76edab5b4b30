#pragma once
// What every command of stowix-cli shares: the console stand-ins for the
// window, loading the named archive, and the exit codes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/catalogue.h"
#include "platform/memory_list.h"
#include "platform/seams.h"

namespace cli {

// The exit codes of every command, as --help and the manual page list them.
inline constexpr int exit_ok = 0;       // done
inline constexpr int exit_failure = 1;  // a file could not be read or written, not an archive, entries refused, cancelled
inline constexpr int exit_usage = 2;    // wrong usage, or an ENTRY that names no entry

// The window of a console program: status texts are kept (the last one is
// what a command reports), messages go to standard error, and questions get
// the answers that the command line gave (`scripted_answer`), else cancel.
// Progress shows as a percentage on standard error when that is a terminal.
class console_window : public platform::main_window {
 public:
  void set_status(const std::string& text) override { status_ = text; }
  std::string status() const override { return status_; }
  void set_file_label(const std::string&, bool) override {}
  void set_save_enabled(bool enabled) override { save_enabled_ = enabled; }
  bool save_enabled() const override { return save_enabled_; }
  void show_message(const std::string& text) override;
  void show_report(const std::string& text, const std::string& caption) override;
  void show_error(const std::string& text) override;
  platform::answer ask(const platform::question& q) override;
  std::optional<std::string> choose_directory() override { return chosen_directory; }
  std::optional<std::string> choose_replacement_file() override { return chosen_file; }
  void show_progress(std::int64_t done, std::int64_t total) override;

  std::optional<platform::answer> scripted_answer;
  bool quiet = false;  // messages are the command's to say
  bool progress = true;  // false: no percentage even on a terminal (-q)
  std::optional<std::string> chosen_directory;
  std::optional<std::string> chosen_file;

 private:
  std::string status_;
  bool save_enabled_ = false;
};

// One command-line run: the session and its stand-ins.
struct console {
  archive::session state;
  platform::memory_list list;
  console_window window;
  platform::seams seams() { return {platform::system_files(), list, window}; }
};

// Fills the session from the registry (or `game_directory`, given on the
// command line) and the locale, and loads the archive. A file that cannot be
// opened, or is no archive, gives "stowix-cli: PATH: reason" on standard
// error (after the window's own message, where it has one) and false; a read
// error inside the archive ends the process with exit code 1.
bool open_archive(console& run, const std::string& path,
                  const std::optional<std::string>& game_directory = std::nullopt);

// The path as the user would write it: "a/./b" and "a//b" as "a/b". A ".."
// stays: after a link it does not lead back where the text says.
std::string normal_form(const std::string& path);

// A file's path (in the program's form) as printed: the system's own form,
// "a/./b" as "a/b", with control characters escaped as names are.
std::string printable_path(const std::string& path);

// Whether the file can be opened and is not empty, said on standard error when not.
bool file_can_be_read(const std::string& path);

// The game's directory: the one given on the command line, else the registry's.
std::string game_directory_of(const std::optional<std::string>& given);

// "stowix-cli: TEXT" on standard error, in one line.
void say(const std::string& text);

// "stowix-cli: SUBJECT: reason" on standard error.
void complain(std::string_view subject, std::string_view reason);

// Writes text to standard output as it stands. A write that fails (a full
// disk, a closed pipe) prints "stowix-cli: standard output: REASON" and
// ends the process with exit_failure: a listing cut short never looks whole.
void print(std::string_view text);

// The status to end with: `status`, or exit_failure with the message above
// when what the streams still hold for standard output cannot be written.
int finish_standard_output(int status);

// Ends a progress line on the terminal, so that the next text starts a line of its own.
void end_progress_line();

}  // namespace cli
