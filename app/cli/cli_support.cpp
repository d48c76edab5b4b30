#include "app/cli/cli_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/cli/listing_escapes.h"
#include "commands/load_archive.h"
#include "platform/console.h"
#include "platform/fatal.h"
#include "platform/file_probe.h"
#include "platform/locale_info.h"
#include "platform/native_paths.h"
#include "platform/platform_error.h"
#include "platform/registry.h"

namespace cli {

namespace {

// Whether a progress line stands unfinished on the terminal.
bool progress_line_open = false;

// A message of the program's own, each of its lines beginning with the
// program's name; a window's empty lines are left out.
void write_error_line(const std::string& given) {
  end_progress_line();
  const std::string text = platform::shown_form(given);  // paths the user gave, as typed
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // A blank at a line's end may belong to a name: only empty lines go.
    const std::string_view line(text.data() + start, end - start);
    if (line.find_first_not_of(' ') != std::string_view::npos)
      std::fprintf(stderr, "stowix-cli: %.*s\n", static_cast<int>(line.size()), line.data());
    start = end + 1;
  }
}

// As in the window: a registry value that cannot be read is shown, and the
// program goes on with an empty game directory.
std::string game_directory_from_registry() {
  try {
    return platform::read_machine_string("SOFTWARE\\Orvane\\Dunmarrow", "InstallDir", "C:\\temp\\");
  } catch (const platform::platform_error& error) {
    write_error_line(error.what());
    return {};
  }
}

// A directory named on the command line as the game directory: the program
// joins entry paths to it directly, so it ends with a separator.
std::string as_game_directory(std::string directory) {
  if (directory.empty() || (directory.back() != '/' && directory.back() != '\\')) directory += '/';
  return directory;
}


}  // namespace

void console_window::show_message(const std::string& text) {
  if (!quiet) write_error_line(text);
}

void console_window::show_report(const std::string& text, const std::string&) { print(text); }

void console_window::show_error(const std::string& text) { write_error_line(text); }

platform::answer console_window::ask(const platform::question& q) {
  return scripted_answer.value_or(q.choices == platform::buttons::ok_cancel ? platform::answer::ok
                                                                             : platform::answer::cancel);
}

void console_window::show_progress(std::int64_t done, std::int64_t total) {
  static const bool on_terminal = platform::is_terminal(platform::standard_stream::error);
  static int shown_percent = -1;
  if (!on_terminal || !progress) return;
  if (total <= 0) {
    end_progress_line();
    shown_percent = -1;
    return;
  }
  const int percent = static_cast<int>(std::clamp<std::int64_t>(done, 0, total) * 100 / total);
  if (percent == shown_percent && progress_line_open) return;
  shown_percent = percent;
  std::fprintf(stderr, "\r%3d%%", percent);
  std::fflush(stderr);
  progress_line_open = true;
}

void end_progress_line() {
  if (!progress_line_open) return;
  progress_line_open = false;
  std::fputs("\r    \r", stderr);
  std::fflush(stderr);
}

bool open_archive(console& run, const std::string& path, const std::optional<std::string>& game_directory) {
  run.state.decimal_separator = platform::user_decimal_separator();
  run.state.game_directory = game_directory_of(game_directory);
  if (!file_can_be_read(path)) return false;

  // A read error inside the archive ends the process; it names the file first.
  platform::set_fatal_display([&path](std::string_view message) {
    complain(path, std::string(message) + ": the archive is cut short or cannot be read");
  });
  // The window's own message about a file that is no archive is said here in one line.
  run.window.quiet = true;
  const bool loaded = commands::load_archive(run.state, path, run.seams());
  run.window.quiet = false;
  platform::set_fatal_display([](std::string_view message) { write_error_line(std::string(message)); });
  if (!loaded) complain(path, "not a PAK archive (it does not begin with \"KAPB\")");
  return loaded;
}

std::string normal_form(const std::string& path) {
#ifdef _WIN32
  constexpr char separator = '\\';
  const auto is_separator = [](char c) { return c == '/' || c == '\\'; };
#else
  constexpr char separator = '/';
  const auto is_separator = [](char c) { return c == '/'; };
#endif
  std::string shown;
  std::size_t at = 0;
  while (at < path.size() && is_separator(path[at])) shown += separator, ++at;  // a root, or "\\server"
  const bool device_form = shown.size() == 2;  // "\\.\" and "\\?\" keep their first component
  for (bool first = true; at < path.size(); first = false) {
    std::size_t end = at;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view part(path.data() + at, end - at);
    if (part != "." || (first && device_form)) {
      if (!shown.empty() && !is_separator(shown.back())) shown += separator;
      shown += part;
    }
    at = end;
    while (at < path.size() && is_separator(path[at])) ++at;
  }
  return shown.empty() ? std::string(".") : shown;
}

std::string printable_path(const std::string& path) {
  const std::string native = normal_form(platform::system_files().native_path(path));
#ifdef _WIN32
  return escaped_path(native);  // "\" separates directories there
#else
  return escaped_name(native);  // a "\" is part of a name here
#endif
}

// What the system says about the file before the archive is read: whether
// it can be opened at all, and whether it is a directory or empty.
bool file_can_be_read(const std::string& path) {
  const platform::file_probe probe = platform::probe_file(platform::system_files().native_path(path));
  if (!probe.error.empty()) {
    complain(path, probe.error);
    return false;
  }
  if (probe.directory) {
    complain(path, std::strerror(EISDIR));
    return false;
  }
  if (probe.empty_regular_file) {
    complain(path, "the file is empty");
    return false;
  }
  return true;
}

std::string game_directory_of(const std::optional<std::string>& given) {
  return given ? as_game_directory(*given) : game_directory_from_registry();
}

void say(const std::string& text) { write_error_line(text); }

void complain(std::string_view given_subject, std::string_view reason) {
  end_progress_line();
  const std::string subject = platform::shown_form(given_subject);
  std::fprintf(stderr, "stowix-cli: %.*s: %.*s\n", static_cast<int>(subject.size()), subject.data(),
               static_cast<int>(reason.size()), reason.data());
}

namespace {
[[noreturn]] void standard_output_failed(int error) {
  complain("standard output", std::strerror(error));
  std::fflush(stderr);
  std::_Exit(exit_failure);  // nothing buffered for standard output could be written either
}
}  // namespace

void print(std::string_view text) {
  if (!platform::write_standard_output(text.data(), static_cast<long long>(text.size()))) standard_output_failed(errno);
}

int finish_standard_output(int status) {
  errno = 0;
  std::cout.flush();  // help and version texts come this way
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) standard_output_failed(errno != 0 ? errno : EIO);
  return status;
}

}  // namespace cli
