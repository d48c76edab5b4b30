/*
 * Runs a program in a child process on POSIX. argv and the environment are built before the fork,
 * and three pipes are wired to the child's standard streams. The whole input is written and then
 * closed, and standard output and error are read by poll until both reach end of file or the time
 * limit passes. wait4 then collects the exit status, the ending signal and the child's peak
 * resident size. run_command_line hands the argument text to /bin/sh so that the shell does the
 * splitting and quoting.
 */
#include "support/cli_runner.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace testing_support {

namespace {
// Each call reads at most one chunk, so the poll loop must call it repeatedly. End of file, or any
// error other than EINTR and EAGAIN, marks the stream closed, so a broken pipe ends the loop
// instead of spinning.
void drain(int fd, std::string& into, bool& open) {
  char chunk[65536];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got > 0) into.append(chunk, static_cast<std::size_t>(got));
  else if (got == 0 || (errno != EINTR && errno != EAGAIN)) open = false;
}
}  // namespace

cli_result run_program(const std::string& program, const cli_call& call) {
  int out_pipe[2], err_pipe[2], in_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0 || ::pipe(in_pipe) != 0) return {};

  // Everything the child needs is made before the fork: between fork and
  // exec the child may only make system calls, since another thread of the
  // tests may have held the allocator's lock at the moment of the fork.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const auto& argument : call.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** setting = environ; *setting; ++setting) {
    const char* equals = std::strchr(*setting, '=');
    // name_length counts the '=' as well. For PATH=/bin it is 5, so a setting "PATH=x" matches on
    // its first five characters "PATH=". An entry without '=' uses its whole length.
    const std::size_t name_length = equals ? static_cast<std::size_t>(equals - *setting) + 1 : std::strlen(*setting);
    bool replaced = false;
    // An unset "NAME" drops only an entry named exactly NAME: the entry must have an '=', and its
    // name_length must be one more than NAME's length. A NAME=value setting drops any entry that
    // starts with the same name and '='; the setting itself is appended afterwards.
    for (const auto& ours : call.environment) {
      const bool unset = ours.find('=') == std::string::npos;  // "NAME" alone: left out
      replaced = replaced || (unset ? equals && ours.size() + 1 == name_length && ours.compare(0, ours.size(), *setting, ours.size()) == 0
                                    : ours.compare(0, name_length, *setting, name_length) == 0);
    }
    if (!replaced) envp.push_back(*setting);
  }
  for (const auto& ours : call.environment)
    if (ours.find('=') != std::string::npos) envp.push_back(const_cast<char*>(ours.c_str()));
  envp.push_back(nullptr);
  // Taken before the fork, for the same reason as argv.
  const char* const directory = call.working_directory.empty() ? nullptr : call.working_directory.c_str();

  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in_pipe[0], 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
    // The child exits with 127 when it cannot change directory or exec, so a test sees either case
    // as the program failing with 127.
    if (directory && ::chdir(directory) != 0) ::_exit(127);
    ::signal(SIGPIPE, SIG_DFL);  // the program meets a closed pipe as it would from a shell
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // A program that ends without reading its input closes the pipe: that is no
  // failure of the test process.
  std::signal(SIGPIPE, SIG_IGN);
  // The write's result is ignored. Because SIGPIPE is ignored, a child that has already exited
  // only makes this write fail.
  if (!call.input.empty()) (void)!::write(in_pipe[1], call.input.data(), call.input.size());
  ::close(in_pipe[1]);

  cli_result result;
  bool out_open = true, err_open = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(call.time_limit_seconds);
  while (out_open || err_open) {
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    // The 200 ms timeout makes the loop check the deadline even while the child writes nothing.
    const int ready = ::poll(fds, 2, 200);
    if (ready > 0) {
      if (out_open && (fds[0].revents & (POLLIN | POLLHUP))) drain(out_pipe[0], result.out, out_open);
      if (err_open && (fds[1].revents & (POLLIN | POLLHUP))) drain(err_pipe[0], result.err, err_open);
    }
    // On timeout the child is killed and reading stops, so anything it wrote after that point is
    // lost. status stays -1, because a timed-out child's exit code is not taken.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      result.timed_out = true;
      break;
    }
  }
  ::close(out_pipe[0]);
  ::close(err_pipe[0]);

  int status = 0;
  rusage usage{};
  // The wait is retried when a signal interrupts it. On Linux, ru_maxrss is in kibibytes.
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_kib = usage.ru_maxrss;
  if (WIFEXITED(status) && !result.timed_out) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string missing_file_reason() { return std::strerror(ENOENT); }

// On POSIX a path is printed as it was given.
std::string as_printed(std::string path) { return path; }

cli_result run_command_line(const std::string& program, const std::string& directory, const std::string& arguments,
                            const std::string& input) {
  cli_call call;
  // With sh -c, the word after the script becomes $0. So exec "$0" replaces the shell with the
  // program, and the shell splits and unquotes the argument text first.
  call.arguments = {"-c", "exec \"$0\" " + arguments, program};
  call.working_directory = directory;
  call.input = input;
  // WINEPREFIX points at directory/prefix, so the prefix lives inside the test's directory.
  call.environment.push_back("WINEPREFIX=" + directory + "/prefix");
  return run_program("/bin/sh", call);
}

}  // namespace testing_support
