#pragma once
// The catalogue: the open archive's entries in directory order. Row k of the
// entry list shows entry k.
//
// A million entries must fit in little memory, so an entry holds only its
// numbers and where its path and name lie in one block shared by every
// entry (entries of one directory share its path); marks and replacement
// files sit beside the entries, kept only for marked rows.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace archive {

struct entry_type {
  std::int32_t record_length = 0;
  std::int32_t header_length = 0;  // record_length - data_size
  std::int32_t name_length = 0;    // UTF-16 units of the stored name, 0 to 255
  std::int32_t data_size = 0;
  std::int32_t data_offset = 0;    // absolute offset of the data in the archive file
  // Where the entry's path and name lie in the catalogue's text block.
  std::uint32_t path_at = 0;
  std::uint32_t name_at = 0;
  std::uint16_t path_size = 0;
  std::uint16_t name_size = 0;
};

class catalogue {
 public:
  std::vector<entry_type> entries;

  // The number of entries minus 1; -1 when none are held.
  std::int64_t last_entry_index() const { return static_cast<std::int64_t>(entries.size()) - 1; }

  // Appends an entry with the given numbers, its path ("a\\b\\": each
  // directory followed by a backslash) and name; the text fields are set here.
  entry_type& add(const entry_type& numbers, std::string_view path, std::string_view name);
  // Gives an entry another path and name; the old text stays in the block.
  void rename(std::size_t row, std::string_view path, std::string_view name);
  // Room for `count` entries and `text_bytes` bytes of names, ahead of a load.
  void reserve(std::size_t count, std::size_t text_bytes);
  // Frees the memory that only adding entries needs, once a load is complete.
  void end_adding() { decltype(known_paths_)().swap(known_paths_); }
  void clear();

  // The directory part, each component followed by "\".
  std::string_view path_of(const entry_type& entry) const { return {texts_.data() + entry.path_at, entry.path_size}; }
  // The last component.
  std::string_view name_of(const entry_type& entry) const { return {texts_.data() + entry.name_at, entry.name_size}; }
  // The stored name with "/" between components ("textures/wall.bmp").
  std::string full_name_of(const entry_type& entry) const;

  // Marks: a marked row's data is replaced by its file at the next save.
  bool is_marked(std::size_t row) const { return replacements_.count(row) != 0; }
  // The file that replaces a marked row's data; empty for an unmarked row.
  const std::string& replacement_of(std::size_t row) const;
  void mark(std::size_t row, const std::string& file) { replacements_[row] = file; }
  void unmark(std::size_t row) { replacements_.erase(row); }
  void unmark_all() { replacements_.clear(); }
  // Every marked row with its file, in row order.
  const std::map<std::size_t, std::string>& marks() const { return replacements_; }

 private:
  struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::uint32_t text_of(std::string_view text);
  std::uint32_t path_text_of(std::string_view path);

  std::string texts_;
  // Paths already in the block, so that the entries of one directory share
  // one copy. Bounded: an archive of ever new paths stores each one again.
  std::unordered_map<std::string, std::uint32_t, text_hash, std::equal_to<>> known_paths_;
  std::map<std::size_t, std::string> replacements_;
};

// What the window holds between commands.
struct session {
  catalogue cat;
  std::string archive_path;                  // the open archive; empty when none is open
  std::string game_directory = "C:\\temp\\";  // ends with a backslash by convention
  char decimal_separator = '.';
};

// "1024 Bytes", "1.50 KB", "1.00 MB".
std::string size_text(std::int32_t data_size, char decimal_separator);

// The row of an entry as the list holds it: marker, path, name, size text and
// type label joined by "|".
std::string row_text(std::string_view path, std::string_view name, std::int32_t data_size, char decimal_separator,
                     std::string_view marker = {});
// The same row appended to `out`, for callers that print many rows.
void append_row_text(std::string& out, std::string_view path, std::string_view name, std::int32_t data_size,
                     char decimal_separator, std::string_view marker = {});

}  // namespace archive
