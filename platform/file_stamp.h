#pragma once
// What a file is, whatever name it is reached by, and how it stands now.
#include <cstdint>

namespace platform {

// What a file is, whatever it is called and however it is reached: device
// and inode on POSIX, volume serial and file ID on Windows. Two names (links,
// other spellings, other letter case) of one file have one identity.
struct file_identity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const file_identity&) const = default;
};

// A write moves the length or the modification time; setting the
// modification time back moves the change time, which nobody can set.
struct file_stamp {
  file_identity identity;
  std::int64_t size = 0;
  std::int64_t modified = 0;  // in the system's own unit and epoch
  std::int64_t changed = 0;   // status change time (POSIX ctime, Windows ChangeTime)
  bool operator==(const file_stamp&) const = default;
};

enum class follow_links { yes, no };

}  // namespace platform
