#include "archive/extract_entry.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "archive/block_copy.h"
#include "archive/new_file.h"
#include "archive/pak_format.h"
#include "platform/fatal.h"
#include "platform/fresh_file.h"

namespace archive {

namespace {

// An open file that is closed when it goes, and a temporary file that is
// removed unless it was moved into place.
class open_file {
 public:
  open_file(platform::files& fs, platform::file_handle handle, bool owned = true)
      : fs_(fs), handle_(handle), owned_(owned) {}
  ~open_file() { close(); }
  open_file(const open_file&) = delete;
  open_file& operator=(const open_file&) = delete;
  platform::file_handle get() const { return handle_; }
  void close() {
    if (owned_ && handle_ != platform::no_file) fs_.close(handle_);
    handle_ = platform::no_file;
  }

 private:
  platform::files& fs_;
  platform::file_handle handle_;
  bool owned_;
};

class temporary_file {
 public:
  temporary_file(platform::files& fs, platform::held_directory& directory, platform::fresh_file made)
      : fs_(fs),
        directory_(directory),
        name_(std::move(made.name)),
        file_(fs, made.handle),
        guard_(std::move(made.guard)) {}
  ~temporary_file() { discard(); }
  temporary_file(const temporary_file&) = delete;
  temporary_file& operator=(const temporary_file&) = delete;

  const std::string& name() const { return name_; }
  platform::file_handle get() const { return file_.get(); }
  void close() { file_.close(); }
  // Renamed into place: the name is the user's file now.
  void kept() {
    guard_.reset();
    name_.clear();
  }
  void discard() {
    file_.close();
    if (!name_.empty()) fs_.remove_in(directory_, name_);
    guard_.reset();
    name_.clear();
  }

 private:
  platform::files& fs_;
  platform::held_directory& directory_;
  std::string name_;
  open_file file_;
  std::unique_ptr<platform::remove_on_interrupt> guard_;
};

std::unique_ptr<temporary_file> create_temporary(platform::files& fs, const extraction_target& target) {
  platform::fresh_file made =
      platform::create_fresh_file_in(fs, target.directory, target.directory_text, ".stowix-", ".part");
  if (made.handle == platform::no_file) return nullptr;
  return std::make_unique<temporary_file>(fs, target.directory, std::move(made));
}

}  // namespace

std::optional<extraction_failure> try_extract_entry(const entry_type& entry, const extraction_target& target,
                                                    const extraction_source& source,
                                                    std::optional<platform::file_identity>* written) {
  platform::files& fs = source.fs;
  const std::string name(target.name);

  // The temporary file, once made, goes before a failure is reported.
  std::unique_ptr<temporary_file> temporary;
  // `system_said`: the failure is a call's that failed, whose error the seam knows.
  const auto failure = [&](std::string_view message, bool system_said = true) -> std::optional<extraction_failure> {
    std::string reason = system_said ? fs.last_error() : std::string();
    if (temporary) temporary->discard();
    return extraction_failure{message, std::move(reason)};
  };

  // The archive is opened and the entry's range checked before anything is
  // created: a vanished archive or a damaged record leaves no file behind.
  const bool own_archive = source.archive_file == platform::no_file;
  open_file archive_file(fs, own_archive ? fs.open_read(source.archive_path) : source.archive_file, own_archive);
  if (archive_file.get() == platform::no_file) return failure(platform::msg_error_reading);
  if (entry.data_size < 0 || entry.data_offset < 0) return failure(platform::msg_error_reading, false);
  archive_read_ahead* const ahead = own_archive ? nullptr : source.read_ahead;
  const std::int64_t archive_size = ahead ? ahead->length() : fs.seek(archive_file.get(), 0, platform::seek_from::end);
  const std::int64_t end = std::int64_t{entry.data_offset} + entry.data_size;
  if (archive_size < 0 || end > archive_size) return failure(platform::msg_error_reading, false);

  // A small entry comes from the piece read ahead and is written in one go;
  // a larger one goes through one buffer of at most one piece.
  const unsigned char* small_data = nullptr;
  if (ahead && entry.data_size <= archive_read_ahead::small_entry) {
    small_data = ahead->bytes_at(entry.data_offset, entry.data_size);
    if (!small_data) return failure(platform::msg_error_reading, ahead->failed());
  }
  // A run copies larger entries inside the kernel where it can.
  const bool kernel_copy = ahead && !small_data;
  const std::int64_t buffer_size =
      small_data || kernel_copy ? 0 : std::min<std::int64_t>(entry.data_size, copy_block_size);
  std::unique_ptr<char[]> buffer;
  if (buffer_size > 0) {
    buffer.reset(new (std::nothrow) char[static_cast<std::size_t>(buffer_size)]);
    if (!buffer) return failure(platform::msg_memory, false);
  }
  // Writes the whole entry to `out`; what failed, or nothing. The system's
  // reason is taken at once, before another call can change it.
  using data_failure = std::pair<std::string_view, bool>;  // message, and whether the system said why
  const auto write_data = [&](platform::file_handle out) -> std::optional<data_failure> {
    if (small_data) {
      if (entry.data_size > 0 && fs.write(out, small_data, entry.data_size) != entry.data_size)
        return data_failure{platform::msg_error_writing, true};
      return std::nullopt;
    }
    if (fs.seek(archive_file.get(), entry.data_offset, platform::seek_from::start) != entry.data_offset)
      return data_failure{platform::msg_error_reading, false};
    if (kernel_copy) {
      copy_cursor cursor{archive_file.get(), entry.data_offset, out, 0};
      switch (copy_bytes(fs, cursor, entry.data_size, source.on_bytes)) {
        case copy_status::done:
          return std::nullopt;
        case copy_status::short_read:
          return data_failure{platform::msg_error_reading, true};
        case copy_status::short_write:
          return data_failure{platform::msg_error_writing, true};
        case copy_status::no_memory:
          return data_failure{platform::msg_memory, false};
      }
    }
    for (std::int64_t remaining = entry.data_size; remaining > 0;) {
      const std::int64_t piece = std::min(remaining, copy_block_size);
      const std::int64_t got = fs.read(archive_file.get(), buffer.get(), piece);
      if (got != piece) return data_failure{platform::msg_error_reading, got < 0};
      if (fs.write(out, buffer.get(), piece) != piece) return data_failure{platform::msg_error_writing, true};
      remaining -= piece;
      if (source.on_bytes) source.on_bytes(piece);
    }
    return std::nullopt;
  };

  // Where no file has the target's name, it is made as a new file; where the
  // name was taken meanwhile, it is replaced below, as an existing file.
  if (!target.name_in_use) {
    std::optional<extraction_failure> write_failure;
    const auto write_unnamed = [&](platform::file_handle out) {
      const auto failed = write_data(out);
      if (failed) write_failure = extraction_failure{failed->first, failed->second ? fs.last_error() : std::string()};
      return !failed;
    };
    switch (write_new_file(fs, target.directory, name, write_unnamed, {}, written)) {
      case new_file_result::named:
        return std::nullopt;
      case new_file_result::write_failed:
        return write_failure;
      case new_file_result::not_made:
      case new_file_result::withdrawn:
        break;
    }
  }

  temporary = create_temporary(fs, target);
  if (!temporary) return failure(platform::msg_error_writing);
  if (const auto failed = write_data(temporary->get())) return failure(failed->first, failed->second);
  archive_file.close();

  // A file that replaces one of the user's must be on disk before the rename,
  // or a crash could leave neither. A new file needs no such care, and
  // syncing each of many small files would multiply the time of a run.
  const bool replacing =
      target.name_in_use || fs.look_in(target.directory, name).kind != platform::file_kind::missing;
  if (replacing && !fs.sync(temporary->get())) return failure(platform::msg_error_writing);
  if (written) *written = fs.identity_of(temporary->get());
  temporary->close();
  if (!fs.rename_in(target.directory, temporary->name(), name)) return failure(platform::msg_error_writing);
  temporary->kept();
  return std::nullopt;
}

void extract_entry(const entry_type& entry, const extraction_target& target, const extraction_source& source,
                   std::optional<platform::file_identity>* written) {
  if (const auto failed = try_extract_entry(entry, target, source, written))
    platform::fatal_end(failed->message);
}

}  // namespace archive
