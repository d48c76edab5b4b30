// Directories held open without delete-sharing, and names made beneath
// them. While a directory is held so, nobody can rename, remove or replace
// it; every directory from the root down to a target is held while the
// target is written, so the names built from the root's own path reach the
// held directories and nothing else. Reparse points (junctions, symbolic
// links) are opened as themselves and refused, never followed.
#include <windows.h>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_files.h"

namespace platform {

namespace {

// Enough to list and pass through the directory and read its attributes and identity. No write or
// delete right is asked for, so holding a directory needs neither.
constexpr DWORD directory_access = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// Because delete-sharing is withheld, any other open that asks for delete access fails while this
// handle lives. Renaming, removing or replacing the directory all need that access, so they are
// refused for as long as the directory is held.
constexpr DWORD directory_share = FILE_SHARE_READ | FILE_SHARE_WRITE;  // no FILE_SHARE_DELETE
// Used by the short attribute-only opens in look_in and identity_at, so they succeed beside any
// other handle, held directories' handles included.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Owns one directory handle and closes it on destruction. Copying is deleted so two objects never
// close the same handle. The identity field of the base class is filled by whoever makes it.
class win32_directory : public held_directory {
 public:
  win32_directory(HANDLE handle, std::wstring path) : handle_(handle), path_(std::move(path)) {}
  ~win32_directory() override { ::CloseHandle(handle_); }
  win32_directory(const win32_directory&) = delete;
  win32_directory& operator=(const win32_directory&) = delete;
  // The path of `name` in this directory.
  std::wstring path_of(const std::string& name) const { return path_ + L"\\" + widen(name); }
  const std::wstring& path() const { return path_; }

 private:
  HANDLE handle_;
  // Kept without a trailing separator so path_of adds exactly one backslash: "C:\game" with
  // "packs" gives "C:\game\packs".
  std::wstring path_;  // without a separator at its end
};

// An unchecked downcast. Every held_directory handed to the methods below must be one made by
// hold_directory or hold_beneath here.
const win32_directory& directory_of(const held_directory& directory) {
  return static_cast<const win32_directory&>(directory);
}

// Volume serial plus the 64-bit file index joined from its two 32-bit halves, which names a file
// on its volume whatever path reached it. For example, high 0x1 and low 0x2 give index
// 0x100000002.
file_identity identity_from(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// One name in a directory: anything else could step out of it.
bool single_component(const std::string& name) {
  // Refuses the empty name, "." and "..", any "\" or "/", and an embedded NUL. So "..", "a/b" and
  // "x\y" never leave the directory or descend further.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The path that the system gives the open directory, which names it
// without the junctions and links of the text it was opened by.
std::wstring final_path_of(HANDLE handle, const std::wstring& fallback) {
  // Starts with a MAX_PATH buffer. On success the call returns the character count, which is
  // smaller than the buffer. When the buffer is too small it returns a larger size, so the loop
  // grows the buffer and asks again. A return of 0 is a failure, and the path as opened is used
  // instead.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return fallback;
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length + 1);
  }
  while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

}  // namespace

// A fixed budget of 65536 open files for callers to plan against.
std::size_t open_files_allowed() {
  return 1 << 16;  // handles are limited by memory only
}

// Both names are widened, then compared ordinally with case ignored and no locale rules, so
// "WALL.BMP" and "wall.bmp" are the same name.
bool same_file_name(std::string_view a, std::string_view b) {
  const std::wstring wide_a = widen(a), wide_b = widen(b);
  return ::CompareStringOrdinal(wide_a.c_str(), static_cast<int>(wide_a.size()), wide_b.c_str(),
                                static_cast<int>(wide_b.size()), TRUE) == CSTR_EQUAL;
}

// This open does not use FILE_FLAG_OPEN_REPARSE_POINT, so the root may be reached through a link.
// The final path stored below names the real directory, so names built beneath it pass through no
// link.
std::unique_ptr<held_directory> win32_files::hold_directory(const std::string& path, bool create) {
  if (create && !create_directories(path)) return nullptr;
  std::wstring wide = system_path(path);
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a directory at all.
  const HANDLE handle = ::CreateFileW(wide.c_str(), directory_access, directory_share, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(), nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  // A path that opens but is a file is refused with ERROR_DIRECTORY, and its handle is closed
  // first.
  if (!::GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::CloseHandle(handle);
    return fail_with(ERROR_DIRECTORY), nullptr;
  }
  while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
  auto held = std::make_unique<win32_directory>(handle, final_path_of(handle, wide));
  held->identity = identity_from(info);
  return held;
}

// The order of steps is validate the name, optionally create, open the name itself without
// following reparse points, then classify any failure. Only a plain directory ends up held.
held_child win32_files::hold_beneath(held_directory& parent, const std::string& name, bool create) {
  if (!single_component(name)) return fail_with(ERROR_INVALID_NAME), held_child{};
  const std::wstring path = directory_of(parent).path_of(name);
  held_child child;
  if (create) {
    if (::CreateDirectoryW(path.c_str(), nullptr)) {
      child.made = true;
    } else {
      // An existing directory may answer "access denied" rather than "exists": the open below tells.
      const DWORD error = ::GetLastError();
      // Any other error from CreateDirectoryW ends the call. Access denied falls through so the
      // open can decide.
      if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) return fail(), held_child{};
    }
  }
  const HANDLE handle = ::CreateFileW(path.c_str(), directory_access, directory_share, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Missing is reported only when not creating. When creating, a name that still cannot be
    // opened is classified below instead.
    if (!create && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
      child.status = hold_status::missing;
      fail_with(error);
      return child;
    }
    // The failed open leaves the handle unusable, so the attributes tell a link from a
    // non-directory. When neither fits, the status stays as child was built.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
      child.status = hold_status::link;
    else if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      child.status = hold_status::not_directory;
    fail_with(error);
    return child;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) {
    fail();
    ::CloseHandle(handle);
    return child;
  }
  // Both bits are tested together, so only a directory without a reparse point passes. A junction
  // has both bits set and is refused as a link; a file lacks the directory bit.
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != FILE_ATTRIBUTE_DIRECTORY) {
    ::CloseHandle(handle);
    const bool reparse = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    child.status = reparse ? hold_status::link : hold_status::not_directory;
    fail_with(reparse ? ERROR_CANT_ACCESS_FILE : ERROR_DIRECTORY);
    return child;
  }
  // Stores parent path plus name rather than a final path. The parent is held and the child was
  // opened as itself, so this text reaches this very directory.
  auto held = std::make_unique<win32_directory>(handle, path);
  held->identity = identity_from(info);
  child.directory = std::move(held);
  child.status = hold_status::held;
  return child;
}

// Always true here, and the arguments are ignored.
bool win32_files::still_holds(held_directory&, const std::string&, const held_directory&) {
  // A directory held without delete-sharing cannot be renamed or replaced.
  return true;
}

// Classifies a name without holding it. When nothing exists there, the default name_look is
// returned.
name_look win32_files::look_in(held_directory& directory, const std::string& name) {
  if (!single_component(name)) return {};
  const std::wstring path = directory_of(directory).path_of(name);
  // Attributes only: no sharing rule stops the open, not even the archive's own unshared reading.
  const HANDLE handle = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  name_look look;
  // When the open fails but the name exists, only the attributes are known and no identity is set.
  // A directory that is also a reparse point is reported as other.
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return look;
    look.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    look.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !look.link ? file_kind::directory : file_kind::other;
    return look;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  // GetFileType separates disk files from names that open a character device or a pipe. Only a
  // disk file gets an identity.
  const DWORD type = ::GetFileType(handle);
  if (type == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info)) {
    look.identity = identity_from(info);
    look.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    look.kind = look.link                                              ? file_kind::other
                : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? file_kind::directory
                                                                          : file_kind::regular;
  } else {
    look.kind = type == FILE_TYPE_CHAR ? file_kind::character_device
                : type == FILE_TYPE_PIPE ? file_kind::fifo
                                         : file_kind::other;
  }
  ::CloseHandle(handle);
  return look;
}

// CREATE_NEW fails when anything already has the name, so an existing file or link is never
// written through. Sharing read and delete lets the name be renamed or removed while this handle
// is still open.
file_handle win32_files::create_new_in(held_directory& directory, const std::string& name) {
  if (!single_component(name)) return fail_with(ERROR_INVALID_NAME), no_file;
  const HANDLE handle = ::CreateFileW(directory_of(directory).path_of(name).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(), no_file;
  // The HANDLE travels as a file_handle; identity_of casts it back.
  return reinterpret_cast<file_handle>(handle);
}

bool win32_files::rename_in(held_directory& directory, const std::string& from, const std::string& to) {
  if (!single_component(from) || !single_component(to)) return fail_with(ERROR_INVALID_NAME);
  const win32_directory& held = directory_of(directory);
  // rename_replace takes narrow paths, so the wide paths built here are narrowed again.
  return rename_replace(narrow(held.path_of(from)), narrow(held.path_of(to)));
}

bool win32_files::remove_in(held_directory& directory, const std::string& name) {
  if (!single_component(name)) return fail_with(ERROR_INVALID_NAME);
  return ::DeleteFileW(directory_of(directory).path_of(name).c_str()) || fail();
}

std::optional<file_identity> win32_files::identity_of(file_handle file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(reinterpret_cast<HANDLE>(file), &info)) return fail(), std::nullopt;
  return identity_from(info);
}

// This open follows links, unlike look_in. Backup semantics let it open directories as well as
// files. The handle is closed on both the success and the failure path before returning.
std::optional<file_identity> win32_files::identity_at(const std::string& path) {
  const HANDLE handle = ::CreateFileW(system_path(path).c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(), std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  if (!known) fail();
  ::CloseHandle(handle);
  if (!known) return std::nullopt;
  return identity_from(info);
}

}  // namespace platform
