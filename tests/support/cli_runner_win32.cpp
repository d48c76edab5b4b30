// The runner on Windows: CreateProcessW with pipes for the three streams.
#include "support/cli_runner.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <thread>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_files.h"

namespace testing_support {

namespace {

// One argument as the C runtime's parser reads it back.
std::wstring quoted(const std::wstring& argument) {
  // Arguments without blanks, tabs, newlines, vertical tabs or quotes go out unquoted. An empty
  // argument is always quoted so that it still counts as an argument.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes matter only before a quote. Before a literal quote they are doubled and one more
    // is added to escape the quote, so the five characters a\"b become a\\\"b. Before any other
    // character they stay as they were.
    text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, L'\\');
  return text + L"\"";
}

// This process's environment with `settings` (NAME=value) put over it.
std::wstring environment_with(const std::vector<std::string>& settings) {
  std::vector<std::wstring> entries;
  wchar_t* block = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) entries.emplace_back(entry);
  ::FreeEnvironmentStringsW(block);
  for (const std::string& setting : settings) {
    const std::wstring wide = platform::widen(setting);
    // name keeps the '=', so PATH=x removes an entry PATH=... but not PATHEXT=.... The comparison
    // ignores case, as Windows variable names do.
    const std::wstring name = wide.substr(0, wide.find(L'=') + 1);
    std::erase_if(entries, [&](const std::wstring& e) { return _wcsnicmp(e.c_str(), name.c_str(), name.size()) == 0; });
    entries.push_back(wide);
  }
  std::wstring text;
  for (const auto& entry : entries) text += entry + L'\0';
  // The block ends with one extra null after the last entry's own null, which is the layout
  // CreateProcessW expects for an environment block.
  return text + L'\0';
}

// Reads until ReadFile fails or returns zero, which happens once every write end is closed. The
// read blocks, so each pipe needs its own thread.
void drain(HANDLE pipe, std::string& into) {
  char chunk[65536];
  DWORD got = 0;
  while (::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) into.append(chunk, got);
}

}  // namespace

cli_result run_program(const std::string& program, const cli_call& call) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write, err_read, err_write;
  if (!::CreatePipe(&in_read, &in_write, &inherit, 0)) return {};
  ::CreatePipe(&out_read, &out_write, &inherit, 0);
  ::CreatePipe(&err_read, &err_write, &inherit, 0);
  // Only the child's ends are left inheritable. If the child inherited in_write, its standard
  // input would never reach end of file.
  for (HANDLE ours : {in_write, out_read, err_read}) ::SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);

  std::wstring command_line = quoted(platform::widen(program));
  for (const auto& argument : call.arguments) command_line += L" " + quoted(platform::widen(argument));
  std::wstring environment = environment_with(call.environment);
  const std::wstring directory = platform::widen(call.working_directory);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = err_write;
  PROCESS_INFORMATION process{};
  // Wine now and then fails to start a process on a busy machine: try again.
  bool started = false;
  DWORD start_error = 0;
  // Up to five attempts, 200 ms apart. The last error is kept for the message.
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    started = ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(),
                               directory.empty() ? nullptr : directory.c_str(), &startup, &process);
    if (!started) start_error = ::GetLastError();
  }
  // The child's ends are closed here so that the reader threads see end of file once the child
  // exits.
  for (HANDLE theirs : {in_read, out_write, err_write}) ::CloseHandle(theirs);
  cli_result result;
  if (!started) {
    for (HANDLE ours : {in_write, out_read, err_read}) ::CloseHandle(ours);
    // 127 is used, as on POSIX, for a program that could not be run.
    result.status = 127;
    result.err = "the program could not be started: " + platform::system_error_text(start_error);
    return result;
  }

  // Output and error are each read on their own thread while a third thread writes the input, so a
  // child blocked on one full pipe cannot hold up the other streams.
  std::thread out_reader(drain, out_read, std::ref(result.out));
  std::thread err_reader(drain, err_read, std::ref(result.err));
  std::thread writer([&] {
    DWORD put = 0;
    if (!call.input.empty()) ::WriteFile(in_write, call.input.data(), static_cast<DWORD>(call.input.size()), &put, nullptr);
    ::CloseHandle(in_write);
  });
  // On timeout the process is terminated and waited for, which lets the reader threads finish.
  // status then stays -1.
  if (::WaitForSingleObject(process.hProcess, static_cast<DWORD>(call.time_limit_seconds) * 1000) == WAIT_TIMEOUT) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    result.timed_out = true;
  }
  writer.join();
  out_reader.join();
  err_reader.join();
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  if (!result.timed_out) result.status = static_cast<int>(code);
  PROCESS_MEMORY_COUNTERS memory{};
  // PeakWorkingSetSize is in bytes and is divided down to kibibytes. If the query fails, peak_kib
  // stays 0.
  if (::K32GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
    result.peak_kib = static_cast<long>(memory.PeakWorkingSetSize / 1024);
  for (HANDLE ours : {out_read, err_read, process.hProcess, process.hThread}) ::CloseHandle(ours);
  return result;
}

namespace {
// Splits words as a POSIX shell would for the simple lines that tests write:
// blanks separate, '...' takes everything literally, "..." and \ escape.
std::vector<std::string> shell_words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
      continue;
    }
    // Any quote marks a word as started, so '' on its own gives an empty argument.
    in_word = true;
    if (c == '\'') {
      const std::size_t end = line.find('\'', k + 1);
      word += line.substr(k + 1, end - k - 1);
      // A single-quoted part is copied up to the next quote. Without a closing quote it takes the
      // rest of the line.
      k = end == std::string::npos ? line.size() : end;
    } else if (c == '"') {
      for (++k; k < line.size() && line[k] != '"'; ++k) {
        // Inside double quotes a backslash escapes only a quote or another backslash: "a\b" keeps
        // a\b, while "a\"b" gives a"b.
        if (line[k] == '\\' && k + 1 < line.size() && (line[k + 1] == '"' || line[k + 1] == '\\')) ++k;
        word += line[k];
      }
    } else if (c == '\\' && k + 1 < line.size()) {
      word += line[++k];
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}
}  // namespace

std::string missing_file_reason() { return platform::system_error_text(ERROR_FILE_NOT_FOUND); }

// Windows prints paths with backslashes, so a/b becomes a\b.
std::string as_printed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

cli_result run_command_line(const std::string& program, const std::string& directory, const std::string& arguments,
                            const std::string& input) {
  cli_call call;
  // No shell is run here. The words are split in this process and passed straight to the program,
  // and no WINEPREFIX is set.
  call.arguments = shell_words(arguments);
  call.working_directory = directory;
  call.input = input;
  return run_program(program, call);
}

}  // namespace testing_support
