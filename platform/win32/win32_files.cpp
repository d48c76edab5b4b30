#include "platform/win32/win32_files.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/platform_error.h"
#include "platform/win32/guarded_files.h"
#include "platform/win32/wide_text.h"

namespace platform {

namespace {

constexpr std::int64_t copy_piece = 1 << 20;
constexpr DWORD largest_transfer = 1u << 30;
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handle_of(file_handle file) { return reinterpret_cast<HANDLE>(file); }
file_handle file_of(HANDLE handle) { return reinterpret_cast<file_handle>(handle); }

struct handle_closer {
  void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using owned_handle = std::unique_ptr<void, handle_closer>;

owned_handle open_handle(const std::wstring& path, DWORD access, DWORD share, DWORD flags = 0) {
  const HANDLE handle = ::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr);
  return owned_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

file_kind kind_of_handle(HANDLE handle) {
  switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
      return file_kind::character_device;
    case FILE_TYPE_PIPE:
      return file_kind::fifo;
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info{};
      if (!::GetFileInformationByHandle(handle, &info)) return file_kind::other;
      return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? file_kind::directory : file_kind::regular;
    }
    default:
      return file_kind::other;
  }
}

// A file's identity on its volume: what a link, a second name or a rename
// leaves unchanged.
std::wstring identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return {};
  wchar_t text[64];
  std::swprintf(text, 64, L"%08lx.%08lx%08lx", info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
  return text;
}

std::optional<file_stamp> stamp_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO times{};
  if (!::GetFileInformationByHandle(handle, &info) ||
      !::GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times))
    return std::nullopt;
  const auto wide = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
  return file_stamp{{info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow)},
                    static_cast<std::int64_t>(wide(info.nFileSizeHigh, info.nFileSizeLow)),
                    times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
}

// The identity of the regular file that `path` names now; empty when it
// names none (GetLastError says why).
std::wstring regular_file_identity(const std::wstring& path) {
  const owned_handle file = open_handle(path, FILE_READ_ATTRIBUTES, share_all);
  if (!file) return {};
  if (kind_of_handle(file.get()) != file_kind::regular) {
    ::SetLastError(ERROR_INVALID_FUNCTION);
    return {};
  }
  return identity_of(file.get());
}

// One save at a time: a named mutex per file identity keeps other processes
// out; a mutex is re-entrant for its owning thread, so this process keeps its
// own list as well.
std::mutex held_guard;
std::set<std::wstring>& held_here() {
  static std::set<std::wstring> identities;
  return identities;
}

// Holds one identity, or nothing when another save holds it.
class identity_hold {
 public:
  explicit identity_hold(const std::wstring& identity) : identity_(identity) {
    {
      const std::lock_guard<std::mutex> guard(held_guard);
      if (!held_here().insert(identity_).second) return;
    }
    const std::wstring name = L"Local\\QelStowix.save." + identity_;
    mutex_ = ::CreateMutexW(nullptr, FALSE, name.c_str());
    // A holder that died leaves the mutex abandoned: then it is ours.
    const DWORD waited = mutex_ == nullptr ? WAIT_FAILED : ::WaitForSingleObject(mutex_, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return;
    if (mutex_ != nullptr) ::CloseHandle(mutex_);
    mutex_ = nullptr;
    const std::lock_guard<std::mutex> guard(held_guard);
    held_here().erase(identity_);
  }
  ~identity_hold() {
    if (mutex_ == nullptr) return;
    ::ReleaseMutex(mutex_);
    ::CloseHandle(mutex_);
    const std::lock_guard<std::mutex> guard(held_guard);
    held_here().erase(identity_);
  }
  identity_hold(const identity_hold&) = delete;
  identity_hold& operator=(const identity_hold&) = delete;
  bool held() const { return mutex_ != nullptr; }

 private:
  std::wstring identity_;
  HANDLE mutex_ = nullptr;
};

class win32_save_lock : public save_lock {
 public:
  explicit win32_save_lock(std::unique_ptr<identity_hold> first) { held_.push_back(std::move(first)); }

  bool cover(const std::string& new_archive) override {
    const std::wstring identity = regular_file_identity(system_path(new_archive));
    if (identity.empty()) return false;
    auto hold = std::make_unique<identity_hold>(identity);
    if (!hold->held()) {
      ::SetLastError(ERROR_LOCK_VIOLATION);
      return false;
    }
    held_.push_back(std::move(hold));
    return true;
  }

 private:
  std::vector<std::unique_ptr<identity_hold>> held_;
};

}  // namespace

std::string system_error_text(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length == 0 ? "error " + std::to_string(code) : narrow(std::wstring_view(text, length));
  if (text != nullptr) ::LocalFree(text);
  // Messages here go on with text of their own after the reason.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                              message.back() == '.'))
    message.pop_back();
  return message;
}

bool win32_files::fail() {
  last_error_ = ::GetLastError();
  return false;
}

bool win32_files::fail_with(unsigned long error) {
  ::SetLastError(error);
  return fail();
}

file_handle win32_files::open_read(const std::string& path) {
  // No sharing: nobody else may have the file open meanwhile. A half-written
  // file of our own may still be removed, by an interrupt or a fatal end.
  const std::wstring wide = system_path(path);
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, guarded(wide) ? FILE_SHARE_DELETE : 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(), no_file;
  if (kind_of_handle(handle) != file_kind::regular) {
    ::CloseHandle(handle);
    ::SetLastError(ERROR_INVALID_FUNCTION);
    return fail(), no_file;
  }
  return file_of(handle);
}

file_handle win32_files::create(const std::string& path) {
  // Others may read it, and an interrupt may remove it while it is written.
  const HANDLE handle = ::CreateFileW(system_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(), no_file;
  return file_of(handle);
}

file_handle win32_files::create_new(const std::string& path) {
  // CREATE_NEW refuses any existing name, a link included.
  const HANDLE handle = ::CreateFileW(system_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(), no_file;
  return file_of(handle);
}

std::int64_t win32_files::read(file_handle file, void* buffer, std::int64_t count) {
  auto* out = static_cast<char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(count - done, largest_transfer));
    DWORD got = 0;
    if (!::ReadFile(handle_of(file), out + done, want, &got, nullptr)) return fail(), -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

std::int64_t win32_files::write(file_handle file, const void* buffer, std::int64_t count) {
  const auto* in = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(count - done, largest_transfer));
    DWORD put = 0;
    if (!::WriteFile(handle_of(file), in + done, want, &put, nullptr)) return fail(), -1;
    if (put == 0) break;
    done += put;
  }
  return done;
}

std::int64_t win32_files::seek(file_handle file, std::int64_t offset, seek_from origin) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER position{};
  const DWORD method = origin == seek_from::start ? FILE_BEGIN : origin == seek_from::current ? FILE_CURRENT : FILE_END;
  if (!::SetFilePointerEx(handle_of(file), distance, &position, method)) return fail(), -1;
  return position.QuadPart;
}

std::int64_t win32_files::copy_range(file_handle from, file_handle to, std::int64_t count) {
  const auto piece = std::min<std::int64_t>(count, copy_piece);
  if (piece <= 0) return 0;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<std::size_t>(piece)]);
  if (!buffer) {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return fail(), -1;
  }
  std::int64_t done = 0;
  while (done < count) {
    const auto got = read(from, buffer.get(), std::min<std::int64_t>(count - done, piece));
    if (got < 0) return -1;
    if (got == 0) break;
    const auto put = write(to, buffer.get(), got);
    if (put < 0) return -1;
    done += put;
    if (put < got) break;
  }
  return done;
}

bool win32_files::sync(file_handle file) { return ::FlushFileBuffers(handle_of(file)) || fail(); }

void win32_files::close(file_handle file) {
  if (file != no_file) ::CloseHandle(handle_of(file));
}

std::int64_t win32_files::size_of(file_handle file) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle_of(file), &size)) return fail(), -1;
  return size.QuadPart;
}

bool win32_files::copy_permissions(file_handle from, file_handle to) {
  // The new file gets the directory's inherited access rules like any new
  // file; of the old one it keeps the attributes that a user sets.
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle_of(from), &info)) return fail();
  constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO basic{};  // zero times: left as they are
  basic.FileAttributes = (info.dwFileAttributes & kept) != 0 ? (info.dwFileAttributes & kept) : FILE_ATTRIBUTE_NORMAL;
  return ::SetFileInformationByHandle(handle_of(to), FileBasicInfo, &basic, sizeof basic) || fail();
}

bool win32_files::file_exists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(system_path(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  // Devices (NUL, CON) exist without attributes; like any name that is no
  // directory they count, and a save then refuses them by their kind.
  const file_kind kind = kind_of(path);
  return kind != file_kind::missing && kind != file_kind::directory;
}

bool win32_files::directory_exists(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(system_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

namespace {
// Where the directories that can be made begin: after "C:\", "\\server\share\"
// or "\\?\C:\".
std::size_t root_length(const std::wstring& path) {
  std::size_t start = 0;
  if (path.rfind(L"\\\\?\\", 0) == 0) start = 4;
  if (path.size() >= start + 2 && path[start + 1] == L':') return std::min(path.size(), start + 3);
  if (start == 0 && path.rfind(L"\\\\", 0) == 0) {
    const std::size_t server_end = path.find(L'\\', 2);
    if (server_end == std::wstring::npos) return path.size();
    const std::size_t share_end = path.find(L'\\', server_end + 1);
    return share_end == std::wstring::npos ? path.size() : share_end + 1;
  }
  return path.rfind(L"\\", 0) == 0 ? 1 : start;
}
}  // namespace

bool win32_files::create_directories(const std::string& path) {
  std::wstring wide = system_path(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  for (std::size_t end = wide.find(L'\\', root_length(wide));; end = wide.find(L'\\', end + 1)) {
    const std::wstring part = wide.substr(0, end);
    if (!part.empty() && part.back() != L'\\' && !::CreateDirectoryW(part.c_str(), nullptr)) {
      // An existing directory may answer "access denied" rather than "exists".
      const DWORD error = ::GetLastError();
      const DWORD attributes = ::GetFileAttributesW(part.c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        ::SetLastError(error);
        return fail();
      }
    }
    if (end == std::wstring::npos) break;
  }
  return directory_exists(path) || fail();
}

std::optional<std::int64_t> win32_files::file_size(const std::string& path) {
  const std::wstring wide = system_path(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
  // Fails only when another program holds the file without sharing.
  const owned_handle file = open_handle(wide, GENERIC_READ, share_all);
  LARGE_INTEGER size{};
  if (!file || kind_of_handle(file.get()) != file_kind::regular || !::GetFileSizeEx(file.get(), &size))
    throw platform_error("Cannot open file " + path);
  return size.QuadPart;
}

file_kind win32_files::kind_of(const std::string& path) {
  const std::wstring wide = system_path(path);
  // Without access rights the open neither waits nor meets sharing rules;
  // devices such as CON want an access right to open at all.
  owned_handle file = open_handle(wide, 0, share_all, FILE_FLAG_BACKUP_SEMANTICS);
  if (!file) file = open_handle(wide, GENERIC_READ, share_all, FILE_FLAG_BACKUP_SEMANTICS);
  if (file) return kind_of_handle(file.get());
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return file_kind::missing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? file_kind::directory : file_kind::other;
}

std::string win32_files::link_target(const std::string& path) {
  const std::wstring wide = system_path(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const owned_handle file = open_handle(wide, 0, share_all);
  if (!file) return path;
  std::wstring final_path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(file.get(), final_path.data(),
                                                     static_cast<DWORD>(final_path.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return path;
    if (length < final_path.size()) {
      final_path.resize(length);
      break;
    }
    final_path.resize(length + 1);
  }
  if (final_path.rfind(L"\\\\?\\UNC\\", 0) == 0) return narrow(L"\\\\" + final_path.substr(8));
  if (final_path.rfind(L"\\\\?\\", 0) == 0) return narrow(final_path.substr(4));
  return narrow(final_path);
}

bool win32_files::is_link(const std::string& path) {
  // Symbolic links and junctions alike: both lead elsewhere.
  const DWORD attributes = ::GetFileAttributesW(system_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

save_lock_result win32_files::lock_for_save(const std::string& path) {
  const std::wstring wide = system_path(path);
  // A save that ends meanwhile may put a new file under the name: the hold
  // must be on the file that the name holds once it is taken.
  constexpr int attempts = 16;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const std::wstring identity = regular_file_identity(wide);
    if (identity.empty()) return fail(), save_lock_result{};
    auto hold = std::make_unique<identity_hold>(identity);
    if (!hold->held()) return {nullptr, lock_status::busy};
    if (regular_file_identity(wide) == identity)
      return {std::make_unique<win32_save_lock>(std::move(hold)), lock_status::held};
  }
  return {nullptr, lock_status::busy};
}

bool win32_files::rename_replace(const std::string& from, const std::string& to) {
  const std::wstring source = system_path(from), target = system_path(to);
  constexpr DWORD how = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (::MoveFileExW(source.c_str(), target.c_str(), how)) return true;
  // Windows replaces no read-only file, where Linux (and Wine) replace the
  // name of any: the attribute guards the file's bytes, which stay as the
  // backup, not the name.
  const DWORD error = ::GetLastError();
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      ::SetFileAttributesW(target.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
    if (::MoveFileExW(source.c_str(), target.c_str(), how)) return true;
    const DWORD again = ::GetLastError();
    ::SetFileAttributesW(target.c_str(), attributes);
    ::SetLastError(again);
    return fail();
  }
  ::SetLastError(error);
  return fail();
}

bool win32_files::link_new(const std::string& existing, const std::string& new_name) {
  return ::CreateHardLinkW(system_path(new_name).c_str(), system_path(existing).c_str(), nullptr) || fail();
}

bool win32_files::remove_file(const std::string& path) { return ::DeleteFileW(system_path(path).c_str()) || fail(); }

bool win32_files::sync_directory(const std::string&) {
  // Names reach the disk with the file system's own journal; the exchange
  // itself waits for that (MOVEFILE_WRITE_THROUGH).
  return true;
}

std::optional<file_stamp> win32_files::stamp_of(file_handle file) {
  auto stamp = stamp_of_handle(handle_of(file));
  if (!stamp) fail();
  return stamp;
}

std::optional<file_stamp> win32_files::stamp_of_name(const std::string& path, follow_links links) {
  // Attributes only: no sharing rule stands in the way, even of a file
  // that another program holds unshared.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == follow_links::no ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  const owned_handle file = open_handle(system_path(path), FILE_READ_ATTRIBUTES, share_all, flags);
  if (!file) return fail(), std::nullopt;
  auto stamp = stamp_of_handle(file.get());
  if (!stamp) fail();
  return stamp;
}

std::string win32_files::last_error() const { return last_error_ == 0 ? std::string() : system_error_text(last_error_); }

files& system_files() {
  static win32_files instance;
  return instance;
}

}  // namespace platform
