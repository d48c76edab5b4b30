#pragma once
// The files seam. The core names files by texts in the program's own form
// (backslashes, drive letters, as the report shows them); an implementation
// turns each text into a native path just before it calls the system.
// Every call reports failure by its result; none throws, except file_size
// (see there). Tests wrap an implementation to fail on demand.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_stamp.h"

namespace platform {

// A descriptor on POSIX, a HANDLE on Windows: wide enough for either.
using file_handle = std::intptr_t;
inline constexpr file_handle no_file = -1;

enum class seek_from { start, current, end };

// What a name stands for, links followed.
enum class file_kind { missing, regular, directory, fifo, character_device, block_device, socket, other };

// "a directory", "a named pipe (FIFO)", ... for messages; empty for regular and missing.
std::string_view kind_text(file_kind kind);

// One save of an archive at a time, from any process. A save holds this from
// its first look at the archive until the saved archive is loaded again;
// destroying it lets the next save in. Listing and extraction take no lock.
class save_lock {
 public:
  virtual ~save_lock() = default;
  // Keeps other saves away from `new_archive` too: the finished file that is
  // about to take the archive's name. A save that opens the archive's name
  // after the exchange meets that file, and must find it held. False when
  // the file could not be held (last_error of the seam says why).
  virtual bool cover(const std::string& new_archive) = 0;
};

enum class lock_status { held, busy, failed };

struct save_lock_result {
  std::unique_ptr<save_lock> lock;  // set when held
  lock_status status = lock_status::failed;
};

// A directory held open by the files seam. What is made beneath it through
// the calls that take it stays beneath it, whatever other programs rename,
// remove or replace by links meanwhile. Closed when destroyed.
class held_directory {
 public:
  virtual ~held_directory() = default;
  file_identity identity;
};

// What one name in a held directory is, links not followed.
struct name_look {
  file_kind kind = file_kind::missing;  // of the name itself; `other` for a link
  bool link = false;                    // a symbolic link or another reparse point
  std::optional<file_identity> identity;  // where the name holds something that can tell it
};

// How hold_beneath went.
enum class hold_status {
  held,
  missing,        // nothing has the name, and it was not to be made
  link,           // a symbolic link, junction or other reparse point has the name: never followed
  not_directory,  // something other than a directory has the name
  failed,         // last_error says why
};

struct held_child {
  std::unique_ptr<held_directory> directory;  // set when held
  hold_status status = hold_status::failed;
  bool made = false;  // this call made the directory
};

// Which names in one directory file_exists would find: one reading of the
// directory answers for all of them.
class directory_listing {
 public:
  virtual ~directory_listing() = default;
  // file_exists(directory + name), for the directory that the listing was made of.
  virtual bool has_file(std::string_view name) = 0;
};

class files {
 public:
  virtual ~files() = default;

  // Open an existing regular file for reading only, links followed. Never
  // waits: a FIFO, device, directory or socket fails at once (kind_of says
  // what it is). no_file on failure.
  virtual file_handle open_read(const std::string& path) = 0;
  // Create a file for writing; an existing file is emptied. no_file on failure.
  virtual file_handle create(const std::string& path) = 0;
  // Create a file that must not exist yet, never following a link planted at
  // its name. no_file on failure (also when the name is taken).
  virtual file_handle create_new(const std::string& path) = 0;

  // A files object of its own for another thread, where writing new files
  // from several threads at once pays (each object keeps its last error);
  // nullptr where it does not, and the caller stays on one thread.
  virtual std::unique_ptr<files> for_another_thread() { return nullptr; }

  // Bytes transferred (which may be fewer than asked), or -1 on an error.
  virtual std::int64_t read(file_handle file, void* buffer, std::int64_t count) = 0;
  virtual std::int64_t write(file_handle file, const void* buffer, std::int64_t count) = 0;
  // The new position, or -1 on an error.
  virtual std::int64_t seek(file_handle file, std::int64_t offset, seek_from origin) = 0;
  // Copy up to count bytes from the current position of one file to the
  // current position of another inside the kernel where it can. Bytes copied
  // (short at the end of the source), or -1 on an error.
  virtual std::int64_t copy_range(file_handle from, file_handle to, std::int64_t count) = 0;
  // Block sharing: file systems such as XFS with reflink, Btrfs and ReFS can
  // make a range of one file part of another without copying it; the two
  // then share those blocks until either is written. The unit in which `to`
  // can share blocks of `from` (ranges begin at multiples of it in both files
  // and are multiples of it long), or 0 where these files cannot share.
  virtual std::int64_t share_unit(file_handle from, file_handle to) {
    (void)from, (void)to;
    return 0;
  }
  // Makes the `count` bytes at `to_offset` of `to` those at `from_offset` of
  // `from` by sharing their blocks, never by copying them; `to` grows to hold
  // them. The positions of both handles stay where they were. False when the
  // blocks were not shared (last_error says why): the caller then copies the
  // range, which it writes over whatever the failed call may have left there.
  virtual bool share_range(file_handle from, std::int64_t from_offset, file_handle to, std::int64_t to_offset,
                           std::int64_t count) {
    (void)from, (void)from_offset, (void)to, (void)to_offset, (void)count;
    return false;
  }
  virtual bool sync(file_handle file) = 0;
  virtual void close(file_handle file) = 0;
  // The size of an open file now, in bytes; -1 on an error.
  virtual std::int64_t size_of(file_handle file) = 0;
  // Gives `to` the permission bits of `from` (and its owner and group where
  // the program may set them), before `to` takes the name of `from`.
  virtual bool copy_permissions(file_handle from, file_handle to) = 0;

  virtual bool file_exists(const std::string& path) = 0;       // a directory does not count
  virtual bool directory_exists(const std::string& path) = 0;
  virtual bool create_directories(const std::string& path) = 0;  // with every missing parent
  // Size in bytes, taken from the opened file; nullopt when there is no such
  // file. A file that exists but cannot be opened (anything but a regular
  // file included) throws platform_error("Cannot open file " + path).
  virtual std::optional<std::int64_t> file_size(const std::string& path) = 0;
  virtual file_kind kind_of(const std::string& path) = 0;
  // The file that `path` names once every symbolic link on the way is
  // followed, so that a save rewrites the linked archive and leaves the
  // link in place; `path` itself when it names no link or nothing.
  virtual std::string link_target(const std::string& path) = 0;
  // Whether the name itself is a symbolic link (followed or dangling).
  virtual bool is_link(const std::string& path) = 0;
  // The listing of `directory` (a text that names are appended to, as in
  // file_exists(directory + name)), for testing many names in it. Where a
  // system has no listing of its own, or a directory cannot be read as one,
  // it answers by file_exists for each name: always the same answers.
  virtual std::unique_ptr<directory_listing> list_directory(const std::string& directory);
  // Takes the save lock of the archive at `path` without waiting: busy when
  // another save (in this process or another) holds it.
  virtual save_lock_result lock_for_save(const std::string& path) = 0;

  // Move a file over another name, replacing what is there in one step.
  virtual bool rename_replace(const std::string& from, const std::string& to) = 0;
  // A second name for an existing file (the file a link names, not the
  // link); fails when the new name is taken.
  virtual bool link_new(const std::string& existing, const std::string& new_name) = 0;
  virtual bool remove_file(const std::string& path) = 0;
  virtual bool sync_directory(const std::string& directory) = 0;

  // Directories held open, and files made beneath them by name. An
  // extraction writes through these only, so that no directory swapped for
  // a link by another program can lead its files elsewhere. Names given to
  // these calls are single components: no separators, never "." or "..".
  //
  // The directory that `path` names, links on its way followed (it is the
  // user's choice), made with its missing parents first when `create` is set.
  // nullptr on failure.
  virtual std::unique_ptr<held_directory> hold_directory(const std::string& path, bool create) {
    (void)path, (void)create;
    return nullptr;
  }
  // The directory `name` in `parent`, never following a link at the name;
  // made first when missing and `create` is set. On Windows it is held
  // without delete-sharing: nobody can rename, remove or replace it while
  // it is held.
  virtual held_child hold_beneath(held_directory& parent, const std::string& name, bool create) {
    (void)parent, (void)name, (void)create;
    return {};
  }
  // Whether `name` in `parent` is still `child`: on POSIX another program may
  // have renamed it and put something else there. Always true where a held
  // directory cannot be renamed (Windows).
  virtual bool still_holds(held_directory& parent, const std::string& name, const held_directory& child) {
    (void)parent, (void)name, (void)child;
    return false;
  }
  // What `name` in `directory` is, links not followed. On Windows a name
  // that differs in letter case finds the file that the system would open.
  virtual name_look look_in(held_directory& directory, const std::string& name) {
    (void)directory, (void)name;
    return {file_kind::other, false, std::nullopt};
  }
  // A new file without a name in `directory`: it vanishes with the program
  // unless name_unnamed gives it one, so nothing half-written can be left.
  // no_file where the system or the file system has no such files.
  virtual file_handle create_unnamed(held_directory& directory) {
    (void)directory;
    return no_file;
  }
  // Gives a file from create_unnamed the name `name` in its directory; fails
  // when the name is taken (by anything, a link included), replacing nothing.
  virtual bool name_unnamed(file_handle file, held_directory& directory, const std::string& name) {
    (void)file, (void)directory, (void)name;
    return false;
  }
  // create_new, rename_replace and remove_file for names in `directory`.
  virtual file_handle create_new_in(held_directory& directory, const std::string& name) {
    (void)directory, (void)name;
    return no_file;
  }
  virtual bool rename_in(held_directory& directory, const std::string& from, const std::string& to) {
    (void)directory, (void)from, (void)to;
    return false;
  }
  virtual bool remove_in(held_directory& directory, const std::string& name) {
    (void)directory, (void)name;
    return false;
  }
  // The identity of an open file, or of what `path` names (links followed);
  // nullopt when it cannot be told.
  virtual std::optional<file_identity> identity_of(file_handle file) {
    (void)file;
    return std::nullopt;
  }
  virtual std::optional<file_identity> identity_at(const std::string& path) {
    (void)path;
    return std::nullopt;
  }

  // What the last failed call of this object met, for messages ("No space left on device").
  virtual std::string last_error() const = 0;
  // The native path that a text names (for messages and for the command line).
  virtual std::string native_path(const std::string& path) const = 0;

  // The identity, length and times of an open file, or of what a name holds
  // (with follow_links::no, a link itself). nullopt when there is nothing
  // there or the system cannot say (last_error says why).
  virtual std::optional<file_stamp> stamp_of(file_handle file) {
    (void)file;
    return std::nullopt;
  }
  virtual std::optional<file_stamp> stamp_of_name(const std::string& path, follow_links links) {
    (void)path, (void)links;
    return std::nullopt;
  }
};

// The implementation for this operating system.
files& system_files();

// Whether two names in one directory name one file for this system's file
// names: the same bytes on POSIX; on Windows regardless of letter case.
bool same_file_name(std::string_view a, std::string_view b);

// How many files and directories this process may hold open at once, after
// raising its own limit as far as the system lets it (POSIX keeps a low
// soft limit by default for programs that need few).
std::size_t open_files_allowed();

}  // namespace platform
