/*
 * Declares the POSIX implementation of files. Path-taking methods turn program-form paths into
 * native ones with native_path before any system call. Failures are recorded by fail or fail_with
 * in last_errno_, which last_error reads. The held-directory methods work relative to open
 * directory descriptors and follow no link at the names they touch.
 */
#pragma once
#include "platform/files.h"

namespace platform {

// Files on Linux and other POSIX systems; program-form paths resolve through
// the Wine prefix (see wine_prefix.h).
class posix_files : public files {
 public:
  file_handle open_read(const std::string& path) override;
  file_handle create(const std::string& path) override;
  file_handle create_new(const std::string& path) override;
  // Returns null where the platform has no O_TMPFILE, which keeps extraction on the calling
  // thread.
  std::unique_ptr<files> for_another_thread() override;
  std::int64_t read(file_handle file, void* buffer, std::int64_t count) override;
  std::int64_t write(file_handle file, const void* buffer, std::int64_t count) override;
  std::int64_t seek(file_handle file, std::int64_t offset, seek_from origin) override;
  std::int64_t copy_range(file_handle from, file_handle to, std::int64_t count) override;
  std::int64_t share_unit(file_handle from, file_handle to) override;
  bool share_range(file_handle from, std::int64_t from_offset, file_handle to, std::int64_t to_offset,
                   std::int64_t count) override;
  bool sync(file_handle file) override;
  void close(file_handle file) override;
  std::int64_t size_of(file_handle file) override;
  bool copy_permissions(file_handle from, file_handle to) override;
  bool file_exists(const std::string& path) override;
  bool directory_exists(const std::string& path) override;
  bool create_directories(const std::string& path) override;
  std::optional<std::int64_t> file_size(const std::string& path) override;
  file_kind kind_of(const std::string& path) override;
  std::string link_target(const std::string& path) override;
  bool is_link(const std::string& path) override;
  // Reads the directory once so that has_file can answer for many names. Where a listing could not
  // match stat's answers, it falls back to the base class's per-name tests.
  std::unique_ptr<directory_listing> list_directory(const std::string& directory) override;
  save_lock_result lock_for_save(const std::string& path) override;
  bool rename_replace(const std::string& from, const std::string& to) override;
  bool link_new(const std::string& existing, const std::string& new_name) override;
  bool remove_file(const std::string& path) override;
  bool sync_directory(const std::string& directory) override;
  // With create set, first makes the directory and its parents. The result holds an open
  // descriptor and records the directory's identity.
  std::unique_ptr<held_directory> hold_directory(const std::string& path, bool create) override;
  held_child hold_beneath(held_directory& parent, const std::string& name, bool create) override;
  // True only while name in parent is still a directory, not a link, and has child's device and
  // inode.
  bool still_holds(held_directory& parent, const std::string& name, const held_directory& child) override;
  name_look look_in(held_directory& directory, const std::string& name) override;
  // Creates an O_TMPFILE file with no name. name_unnamed gives it one later, never replacing an
  // existing name.
  file_handle create_unnamed(held_directory& directory) override;
  bool name_unnamed(file_handle file, held_directory& directory, const std::string& name) override;
  file_handle create_new_in(held_directory& directory, const std::string& name) override;
  bool rename_in(held_directory& directory, const std::string& from, const std::string& to) override;
  bool remove_in(held_directory& directory, const std::string& name) override;
  std::optional<file_identity> identity_of(file_handle file) override;
  std::optional<file_identity> identity_at(const std::string& path) override;
  std::string last_error() const override;
  // Resolves drive letters through the Wine prefix, as native_from_program_path describes.
  std::string native_path(const std::string& path) const override;
  std::optional<file_stamp> stamp_of(file_handle file) override;
  std::optional<file_stamp> stamp_of_name(const std::string& path, follow_links links) override;

 private:
  bool fail();  // records errno, returns false
  bool fail_with(int error);  // sets errno, records it, returns false
  // The errno of this instance's latest failure, 0 until one happens.
  int last_errno_ = 0;
};

}  // namespace platform
