#pragma once
// A files seam over the real one that fails on demand and records the order
// of the calls: the n-th call of a kind can fail outright or come up short.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/native_files.h"

namespace testing_support {

enum class call_kind { open_read, create, create_new, read, write, seek, copy_range, share, sync, close,
                       create_directories, rename, link, remove, sync_directory, permissions, lock };

enum class failure { error, short_transfer };

class faulty_files : public platform::files {
 public:
  // Make the n-th call (counted from 1) of `kind` fail. A short transfer
  // moves half of what was asked (rounded down) and reports that.
  void fail_at(call_kind kind, int n, failure how = failure::error);
  // Run `action` just before the n-th call of `kind` goes through (as
  // another program would act at that moment).
  void before(call_kind kind, int n, std::function<void()> action);
  // The same before the first call of `kind` about `subject` (a path).
  void before(call_kind kind, const std::string& subject, std::function<void()> action);
  // Calls of `kind` made so far.
  int count(call_kind kind) const;
  // Every call in order: kind and the path or handle it was about.
  struct call {
    call_kind kind;
    std::string subject;
  };
  const std::vector<call>& calls() const { return calls_; }
  // The sizes asked of reads and writes, in order.
  std::vector<std::int64_t> read_sizes, write_sizes;

  platform::file_handle open_read(const std::string& path) override;
  platform::file_handle create(const std::string& path) override;
  platform::file_handle create_new(const std::string& path) override;
  std::int64_t read(platform::file_handle file, void* buffer, std::int64_t count) override;
  std::int64_t write(platform::file_handle file, const void* buffer, std::int64_t count) override;
  std::int64_t seek(platform::file_handle file, std::int64_t offset, platform::seek_from origin) override;
  std::int64_t copy_range(platform::file_handle from, platform::file_handle to, std::int64_t count) override;
  std::int64_t share_unit(platform::file_handle from, platform::file_handle to) override {
    return real_.share_unit(from, to);
  }
  // A planned failure of `share` shares nothing.
  bool share_range(platform::file_handle from, std::int64_t from_offset, platform::file_handle to,
                   std::int64_t to_offset, std::int64_t count) override;
  bool sync(platform::file_handle file) override;
  void close(platform::file_handle file) override;
  std::int64_t size_of(platform::file_handle file) override { return real_.size_of(file); }
  bool copy_permissions(platform::file_handle from, platform::file_handle to) override;
  bool file_exists(const std::string& path) override { return real_.file_exists(path); }
  bool directory_exists(const std::string& path) override { return real_.directory_exists(path); }
  bool create_directories(const std::string& path) override;
  std::optional<std::int64_t> file_size(const std::string& path) override { return real_.file_size(path); }
  platform::file_kind kind_of(const std::string& path) override { return real_.kind_of(path); }
  std::string link_target(const std::string& path) override { return real_.link_target(path); }
  bool is_link(const std::string& path) override { return real_.is_link(path); }
  // Making a directory fails as create_directories; files made in a held
  // directory fail as create_new, naming one fails as rename.
  std::unique_ptr<platform::held_directory> hold_directory(const std::string& path, bool create) override;
  platform::held_child hold_beneath(platform::held_directory& parent, const std::string& name, bool create) override;
  bool still_holds(platform::held_directory& parent, const std::string& name,
                   const platform::held_directory& child) override {
    return real_.still_holds(parent, name, child);
  }
  platform::name_look look_in(platform::held_directory& directory, const std::string& name) override {
    return real_.look_in(directory, name);
  }
  platform::file_handle create_unnamed(platform::held_directory& directory) override;
  bool name_unnamed(platform::file_handle file, platform::held_directory& directory, const std::string& name) override;
  platform::file_handle create_new_in(platform::held_directory& directory, const std::string& name) override;
  bool rename_in(platform::held_directory& directory, const std::string& from, const std::string& to) override;
  bool remove_in(platform::held_directory& directory, const std::string& name) override;
  std::optional<platform::file_identity> identity_of(platform::file_handle file) override {
    return real_.identity_of(file);
  }
  std::optional<platform::file_identity> identity_at(const std::string& path) override {
    return real_.identity_at(path);
  }
  std::unique_ptr<platform::directory_listing> list_directory(const std::string& directory) override {
    return real_.list_directory(directory);
  }
  // A planned failure of `lock` fails the lock outright (not busy).
  platform::save_lock_result lock_for_save(const std::string& path) override;
  bool rename_replace(const std::string& from, const std::string& to) override;
  bool link_new(const std::string& existing, const std::string& new_name) override;
  bool remove_file(const std::string& path) override;
  bool sync_directory(const std::string& directory) override;
  std::string last_error() const override { return injected_ ? "injected failure" : real_.last_error(); }
  std::string native_path(const std::string& path) const override { return real_.native_path(path); }
  std::optional<platform::file_stamp> stamp_of(platform::file_handle file) override { return real_.stamp_of(file); }
  std::optional<platform::file_stamp> stamp_of_name(const std::string& path, platform::follow_links links) override {
    return real_.stamp_of_name(path, links);
  }

 private:
  // Counts the call; the failure planned for it, if any.
  const failure* planned(call_kind kind, const std::string& subject);

  platform::native_files real_;
  std::map<call_kind, int> counts_;
  std::map<std::pair<call_kind, int>, failure> plan_;
  std::map<std::pair<call_kind, int>, std::function<void()>> actions_;
  std::map<std::pair<call_kind, std::string>, std::function<void()>> actions_by_subject_;
  std::vector<call> calls_;
  bool injected_ = false;
};

}  // namespace testing_support
