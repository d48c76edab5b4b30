// Block cloning on Windows (ReFS and the volumes that offer it): the volume
// says whether it counts references to its clusters, and a duplicate of
// extents shares whole clusters of one file with another or fails.
#include <windows.h>
#include <winioctl.h>

#include <algorithm>

#include "platform/win32/win32_files.h"

namespace platform {

namespace {

// Not in every SDK's headers; the values are those of the system's interface.
constexpr DWORD supports_block_refcounting = 0x08000000;  // FILE_SUPPORTS_BLOCK_REFCOUNTING
constexpr DWORD duplicate_extents_to_file = 0x00098344;   // FSCTL_DUPLICATE_EXTENTS_TO_FILE
constexpr DWORD get_integrity_information = 0x0009027C;   // FSCTL_GET_INTEGRITY_INFORMATION

struct duplicate_extents_data {
  HANDLE file_handle;
  LARGE_INTEGER source_offset;
  LARGE_INTEGER target_offset;
  LARGE_INTEGER byte_count;
};

struct integrity_information {
  WORD checksum_algorithm;
  WORD reserved;
  DWORD flags;
  DWORD checksum_chunk_size;
  DWORD cluster_size;
};

// One duplicate must stay below 4 GiB; this is a multiple of every cluster size.
constexpr std::int64_t largest_duplicate = std::int64_t{1} << 30;

HANDLE handle_of(file_handle file) { return reinterpret_cast<HANDLE>(file); }

DWORD volume_serial(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return ::GetFileInformationByHandle(handle, &info) ? info.dwVolumeSerialNumber : 0;
}

bool set_length(HANDLE handle, std::int64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  return ::SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end) != 0;
}

}  // namespace

std::int64_t win32_files::share_unit(file_handle from, file_handle to) {
  DWORD flags = 0;
  if (!::GetVolumeInformationByHandleW(handle_of(to), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0))
    return fail(), 0;
  if ((flags & supports_block_refcounting) == 0) return 0;
  const DWORD volume = volume_serial(handle_of(to));
  if (volume == 0 || volume != volume_serial(handle_of(from))) return 0;
  // Clusters are the unit of a duplicate; the volume tells their size here.
  integrity_information info{};
  DWORD returned = 0;
  if (!::DeviceIoControl(handle_of(to), get_integrity_information, nullptr, 0, &info, sizeof info, &returned, nullptr))
    return fail(), 0;
  const std::int64_t unit = info.cluster_size;
  return unit > 0 && (unit & (unit - 1)) == 0 ? unit : 0;
}

bool win32_files::share_range(file_handle from, std::int64_t from_offset, file_handle to, std::int64_t to_offset,
                              std::int64_t count) {
  if (from_offset < 0 || to_offset < 0 || count <= 0) return fail_with(ERROR_INVALID_PARAMETER);
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(handle_of(to), &size)) return fail();
  // A duplicate lands only within the file: it is made long enough first,
  // and given back its length when the duplicate fails.
  const std::int64_t old_length = size.QuadPart;
  if (to_offset + count > old_length && !set_length(handle_of(to), to_offset + count)) return fail();
  for (std::int64_t done = 0; done < count;) {
    const std::int64_t piece = std::min(count - done, largest_duplicate);
    duplicate_extents_data range{};
    range.file_handle = handle_of(from);
    range.source_offset.QuadPart = from_offset + done;
    range.target_offset.QuadPart = to_offset + done;
    range.byte_count.QuadPart = piece;
    DWORD returned = 0;
    if (!::DeviceIoControl(handle_of(to), duplicate_extents_to_file, &range, sizeof range, nullptr, 0, &returned,
                           nullptr)) {
      fail();
      if (to_offset + count > old_length) set_length(handle_of(to), old_length);
      return false;
    }
    done += piece;
  }
  return true;
}

}  // namespace platform
