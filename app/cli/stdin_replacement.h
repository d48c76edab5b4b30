#pragma once
// "ENTRY=-": standard input as a replacement file. The save reads a
// replacement by its path, so the input is first copied to a file of its own
// beside the archive (on the same disk, where the save will find room),
// which goes when the command ends, also when it is interrupted.
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/interrupts.h"

namespace cli {

class stdin_replacement {
 public:
  ~stdin_replacement();
  stdin_replacement(const stdin_replacement&) = delete;
  stdin_replacement& operator=(const stdin_replacement&) = delete;

  // Copies standard input to its end into a new file in the archive's
  // directory. nullptr after saying on stderr what failed.
  static std::unique_ptr<stdin_replacement> read(platform::files& fs, const std::string& archive);
  const std::string& path() const { return path_; }

 private:
  stdin_replacement(platform::files& fs, std::string path, std::unique_ptr<platform::remove_on_interrupt> guard);
  platform::files& fs_;
  std::string path_;
  std::unique_ptr<platform::remove_on_interrupt> guard_;
};

}  // namespace cli
