#pragma once
// Whether an entry may be written as a file. An entry's name comes from the
// archive, and the target is built by plain concatenation (directory + path +
// name), so a name such as "../../x" or "C:/x" would point wherever the
// archive's maker wanted. Such names are never written.
#include <string>
#include <string_view>


namespace archive {

enum class name_fault {
  none,
  empty_name,         // the stored name ends with "/": no file name to write
  rooted,             // the stored name starts with a separator
  dot_component,      // ".", ".." or any run of dots only (Windows drops trailing dots)
  drive_or_stream,    // a ":" in a component: a drive ("C:") or an NTFS stream ("a:b")
  backslash_in_name,  // would become a separator when the path is built
  control_character,  // C0 (NUL included), DEL or C1
  unpaired_surrogate,  // half of a UTF-16 pair: no file system name can hold it as stored
  // Windows only: a component that Windows cannot hold as written: one that
  // ends with "." or " " (dropped, so "b.txt." would be written as
  // "b.txt"), or a device's name ("NUL", "con.txt", "COM1").
  not_a_windows_name,
};

// The first fault of an entry's full name (its catalogue `path` + `name`), or none.
name_fault name_fault_of(std::string_view path, std::string_view name);

inline bool is_safe_to_write(std::string_view path, std::string_view name) {
  return name_fault_of(path, name) == name_fault::none;
}

// An entry's full stored name ("a/b/c.txt", see catalogue::full_name_of) with
// control characters shown as \xNN and unpaired surrogates as \uDXXX, for messages.
std::string printable_name_of(std::string_view full);

}  // namespace archive
