/*
 * Wraps the real native_files seam so tests can fail chosen calls and see the order of calls.
 * Every faulted call first goes through planned(), which records the call and its subject, counts
 * it by kind, runs any action scheduled for that moment, and looks up a failure planned for that
 * numbered call. A planned error skips the real call and returns that call's failure value. A
 * planned short transfer passes half the count on to the real call. Plans and actions must be set
 * before the call they aim at, since counts only grow. last_error reports the injection as long as
 * the latest planned call was one.
 */
#include "support/faulty_files.h"

namespace testing_support {

// A second plan for the same kind and n replaces the first. A plan is never erased, yet it fires
// once, because the count for that kind never returns to n.
void faulty_files::fail_at(call_kind kind, int n, failure how) { plan_[{kind, n}] = how; }

void faulty_files::before(call_kind kind, int n, std::function<void()> action) {
  // Kept in the map after it runs, but each n is reached once per kind, so the action runs at most
  // once.
  actions_[{kind, n}] = std::move(action);
}

void faulty_files::before(call_kind kind, const std::string& subject, std::function<void()> action) {
  // One action per kind and subject; a later one for the same pair replaces the earlier.
  actions_by_subject_[{kind, subject}] = std::move(action);
}

int faulty_files::count(call_kind kind) const {
  // find rather than operator[] keeps this const and adds no zero entries for kinds never called.
  const auto found = counts_.find(kind);
  return found == counts_.end() ? 0 : found->second;
}

const failure* faulty_files::planned(call_kind kind, const std::string& subject) {
  // Recorded before any failure is decided, so calls_ also lists the calls that fail.
  calls_.push_back({kind, subject});
  // Pre-increment, so the first call of a kind has n = 1, as fail_at counts.
  const int n = ++counts_[kind];
  if (const auto action = actions_.find({kind, n}); action != actions_.end()) action->second();
  if (const auto action = actions_by_subject_.find({kind, subject}); action != actions_by_subject_.end()) {
    // Moved out and erased before running, so it fires only for the first call about that subject.
    // If the action calls back into this seam, that call can no longer find it or rerun it.
    const auto run = std::move(action->second);
    actions_by_subject_.erase(action);
    run();
  }
  // The lookup comes after the actions, so an action sees the world as it was before the failing
  // call.
  const auto found = plan_.find({kind, n});
  // This reflects only the latest planned call; close and the pass-through calls leave it as it
  // was.
  injected_ = found != plan_.end();
  // A pointer into the map stays valid because plan_ entries are never erased.
  return injected_ ? &found->second : nullptr;
}

platform::file_handle faulty_files::open_read(const std::string& path) {
  return planned(call_kind::open_read, path) ? platform::no_file : real_.open_read(path);
}

platform::file_handle faulty_files::create(const std::string& path) {
  return planned(call_kind::create, path) ? platform::no_file : real_.create(path);
}

platform::file_handle faulty_files::create_new(const std::string& path) {
  return planned(call_kind::create_new, path) ? platform::no_file : real_.create_new(path);
}

std::unique_ptr<platform::held_directory> faulty_files::hold_directory(const std::string& path, bool create) {
  // Only a holding that creates is counted, and it is counted as create_directories; plain holds
  // pass straight through.
  if (create && planned(call_kind::create_directories, path)) return nullptr;
  return real_.hold_directory(path, create);
}

platform::held_child faulty_files::hold_beneath(platform::held_directory& parent, const std::string& name,
                                                bool create) {
  // The subject here is the child's name, not a full path.
  if (create && planned(call_kind::create_directories, name)) return {};
  return real_.hold_beneath(parent, name, create);
}

// Unnamed files fail as new files do: the same injected failures reach both ways of making one.
platform::file_handle faulty_files::create_unnamed(platform::held_directory& directory) {
  return planned(call_kind::create_new, "(unnamed)") ? platform::no_file : real_.create_unnamed(directory);
}

bool faulty_files::name_unnamed(platform::file_handle file, platform::held_directory& directory,
                                const std::string& name) {
  // A planned failure skips the real naming, so the file stays unnamed.
  return !planned(call_kind::rename, name) && real_.name_unnamed(file, directory, name);
}

platform::file_handle faulty_files::create_new_in(platform::held_directory& directory, const std::string& name) {
  return planned(call_kind::create_new, name) ? platform::no_file : real_.create_new_in(directory, name);
}

bool faulty_files::rename_in(platform::held_directory& directory, const std::string& from, const std::string& to) {
  // The subject "from > to" takes the same form as rename_replace's, so before() needs the names
  // joined this way.
  return !planned(call_kind::rename, from + " > " + to) && real_.rename_in(directory, from, to);
}

bool faulty_files::remove_in(platform::held_directory& directory, const std::string& name) {
  return !planned(call_kind::remove, name) && real_.remove_in(directory, name);
}

std::int64_t faulty_files::read(platform::file_handle file, void* buffer, std::int64_t count) {
  // The size is pushed before the plan is checked, so read_sizes also lists the reads that fail.
  read_sizes.push_back(count);
  if (const auto* how = planned(call_kind::read, std::to_string(file)))
    return *how == failure::error ? -1 : real_.read(file, buffer, count / 2);
  return real_.read(file, buffer, count);
}

std::int64_t faulty_files::write(platform::file_handle file, const void* buffer, std::int64_t count) {
  // The same as read: logged first, and a short write passes on half the count.
  write_sizes.push_back(count);
  if (const auto* how = planned(call_kind::write, std::to_string(file)))
    return *how == failure::error ? -1 : real_.write(file, buffer, count / 2);
  return real_.write(file, buffer, count);
}

std::int64_t faulty_files::seek(platform::file_handle file, std::int64_t offset, platform::seek_from origin) {
  return planned(call_kind::seek, std::to_string(file)) ? -1 : real_.seek(file, offset, origin);
}

std::int64_t faulty_files::copy_range(platform::file_handle from, platform::file_handle to, std::int64_t count) {
  // This subject joins the handles with ">" and no spaces, unlike the subject used for renames.
  if (const auto* how = planned(call_kind::copy_range, std::to_string(from) + ">" + std::to_string(to)))
    return *how == failure::error ? -1 : real_.copy_range(from, to, count / 2);
  return real_.copy_range(from, to, count);
}

bool faulty_files::share_range(platform::file_handle from, std::int64_t from_offset, platform::file_handle to,
                               std::int64_t to_offset, std::int64_t count) {
  if (planned(call_kind::share, std::to_string(from) + ">" + std::to_string(to))) return false;
  return real_.share_range(from, from_offset, to, to_offset, count);
}

bool faulty_files::sync(platform::file_handle file) {
  return planned(call_kind::sync, std::to_string(file)) ? false : real_.sync(file);
}

void faulty_files::close(platform::file_handle file) {
  // Recorded but not counted, with no actions and no failure: count(call_kind::close) stays 0.
  calls_.push_back({call_kind::close, std::to_string(file)});
  real_.close(file);
}

bool faulty_files::copy_permissions(platform::file_handle from, platform::file_handle to) {
  // Keyed by the destination handle, the one whose permissions change.
  return planned(call_kind::permissions, std::to_string(to)) ? false : real_.copy_permissions(from, to);
}

platform::save_lock_result faulty_files::lock_for_save(const std::string& path) {
  // A default-built result stands for the outright failure.
  return planned(call_kind::lock, path) ? platform::save_lock_result{} : real_.lock_for_save(path);
}

bool faulty_files::create_directories(const std::string& path) {
  return planned(call_kind::create_directories, path) ? false : real_.create_directories(path);
}

bool faulty_files::rename_replace(const std::string& from, const std::string& to) {
  return planned(call_kind::rename, from + " > " + to) ? false : real_.rename_replace(from, to);
}

bool faulty_files::link_new(const std::string& existing, const std::string& new_name) {
  return planned(call_kind::link, existing + " > " + new_name) ? false : real_.link_new(existing, new_name);
}

bool faulty_files::remove_file(const std::string& path) {
  return planned(call_kind::remove, path) ? false : real_.remove_file(path);
}

bool faulty_files::sync_directory(const std::string& directory) {
  return planned(call_kind::sync_directory, directory) ? false : real_.sync_directory(directory);
}

}  // namespace testing_support
