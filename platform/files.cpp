#include "platform/files.h"

namespace platform {

std::string_view kind_text(file_kind kind) {
  switch (kind) {
    case file_kind::directory:
      return "a directory";
    case file_kind::fifo:
      return "a named pipe (FIFO)";
    case file_kind::character_device:
      return "a character device";
    case file_kind::block_device:
      return "a block device";
    case file_kind::socket:
      return "a socket";
    case file_kind::other:
      return "not a regular file";
    case file_kind::missing:
    case file_kind::regular:
      break;
  }
  return {};
}

}  // namespace platform
