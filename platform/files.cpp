/*
 * Supplies the files seam's fallback directory listing, which asks file_exists once per name on
 * the directory text with the name appended, and the message words for each file kind.
 */
#include "platform/files.h"

#include <utility>

namespace platform {

namespace {
class name_by_name_listing : public directory_listing {
 public:
  name_by_name_listing(files& fs, std::string directory) : fs_(fs), directory_(std::move(directory)) {}
  // The name is appended as it stands, and the listing keeps a reference to fs, so fs must outlive
  // it.
  bool has_file(std::string_view name) override { return fs_.file_exists(directory_ + std::string(name)); }

 private:
  files& fs_;
  std::string directory_;
};
}  // namespace

std::unique_ptr<directory_listing> files::list_directory(const std::string& directory) {
  return std::make_unique<name_by_name_listing>(*this, directory);
}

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
  // Regular and missing reach here and get an empty text, as declared.
  return {};
}

}  // namespace platform
