#include "archive/archive_read_ahead.h"

namespace archive {

std::int64_t archive_read_ahead::length() {
  if (length_ == -2) length_ = fs_.seek(file_, 0, platform::seek_from::end);
  return length_;
}

}  // namespace archive
