#include "app/cli/stdin_replacement.h"

#include <cstdio>
#include <filesystem>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "app/cli/cli_support.h"
#include "platform/fresh_file.h"
#include "platform/utf8_paths.h"

namespace cli {

stdin_replacement::stdin_replacement(platform::files& fs, std::string path,
                                     std::unique_ptr<platform::remove_on_interrupt> guard)
    : fs_(fs), path_(std::move(path)), guard_(std::move(guard)) {}

stdin_replacement::~stdin_replacement() {
  guard_.reset();
  fs_.remove_file(path_);
}

std::unique_ptr<stdin_replacement> stdin_replacement::read(platform::files& fs, const std::string& archive) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  const std::filesystem::path directory = platform::path_of_text(archive).parent_path();
  const std::string prefix = directory.empty() ? std::string() : platform::text_of_path(directory / "");
  platform::fresh_file made = platform::create_fresh_file(fs, prefix, ".stowix-stdin-", ".tmp");
  if (made.handle == platform::no_file) {
    complain(directory.empty() ? "." : platform::text_of_path(directory), "cannot hold standard input: " + fs.last_error());
    return nullptr;
  }
  const platform::file_handle file = made.handle;
  std::unique_ptr<stdin_replacement> input(new stdin_replacement(fs, std::move(made.path), std::move(made.guard)));

  static char buffer[1 << 16];
  bool whole = true;
  for (;;) {
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, stdin);
    for (std::size_t written = 0; whole && written < count;) {
      const std::int64_t now = fs.write(file, buffer + written, static_cast<std::int64_t>(count - written));
      if (now <= 0) {
        complain(input->path(), fs.last_error());
        whole = false;
      } else {
        written += static_cast<std::size_t>(now);
      }
    }
    if (!whole || count < sizeof buffer) break;
  }
  if (whole && std::ferror(stdin) != 0) {
    complain("-", "standard input cannot be read");
    whole = false;
  }
  fs.close(file);
  if (!whole) return nullptr;
  return input;
}

}  // namespace cli
