/*
 * Compares two sides entry by entry. For two archives, each old entry pairs with the next unpaired
 * new entry of the same full name, and rows left unpaired become deletions or additions. With a
 * folder, each archive entry is looked up as a file under the folder. Data is compared only after
 * the lengths agree, in 1 MiB pieces read into two halves of one buffer. side_reader keeps one
 * archive handle for its side and opens a handle per folder file, which release closes.
 */
#include "commands/archive_comparison.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "archive/entry_name_safety.h"

namespace commands {

namespace {

constexpr std::int64_t piece = 1 << 20;

// Where one entry's data lies on one side: an open file, an offset, a length.
struct data_place {
  platform::file_handle file = platform::no_file;
  std::int64_t offset = 0;
  std::int64_t length = -1;  // -1: no such data on this side
  bool owned = false;        // a folder's file, closed after the comparison
};

// One side of the comparison, open for reading.
class side_reader {
 public:
  side_reader(platform::files& fs, const comparison_side& side) : fs_(fs), side_(side) {
    // A folder side opens nothing here; folder_file opens its files one entry at a time.
    if (side.archive) archive_file_ = fs.open_read(side.archive->archive_path);
  }
  ~side_reader() {
    if (archive_file_ != platform::no_file) fs_.close(archive_file_);
  }
  side_reader(const side_reader&) = delete;
  side_reader& operator=(const side_reader&) = delete;

  data_place archive_entry(const archive::entry_type& entry) const {
    // A negative data_size is taken as length zero.
    return {archive_file_, entry.data_offset, std::max<std::int64_t>(entry.data_size, 0), false};
  }
  // FOLDER/path/name of an entry of the other side; length -1 when there is no such file.
  data_place folder_file(const archive::catalogue& cat, const archive::entry_type& entry) {
    const std::string path = side_.folder + std::string(cat.path_of(entry)) + std::string(cat.name_of(entry));
    // A missing file gives the default place, length -1, which the caller counts as added or
    // deleted rather than unreadable.
    if (!fs_.file_exists(path)) return {};
    const platform::file_handle file = fs_.open_read(path);
    // Length -2 marks a file that exists but cannot be opened; the caller reports it with the
    // system's last error.
    if (file == platform::no_file) return {platform::no_file, 0, -2, false};
    return {file, 0, fs_.size_of(file), true};
  }
  void release(const data_place& place) {
    if (place.owned && place.file != platform::no_file) fs_.close(place.file);
  }

 private:
  platform::files& fs_;
  const comparison_side& side_;
  platform::file_handle archive_file_ = platform::no_file;
};

enum class same_result { same, different, unreadable };

same_result same_data(platform::files& fs, const data_place& a, const data_place& b, char* buffer_a, char* buffer_b) {
  // Unequal lengths decide without reading: with lengths 10 and 12, neither file is read.
  if (a.length != b.length) return same_result::different;
  // Both handles are moved to their data first, because each archive handle is shared by every
  // entry's comparison.
  if (fs.seek(a.file, a.offset, platform::seek_from::start) != a.offset ||
      fs.seek(b.file, b.offset, platform::seek_from::start) != b.offset)
    return same_result::unreadable;
  for (std::int64_t left = a.length; left > 0;) {
    const std::int64_t want = std::min(left, piece);
    // A short read on either side is reported as unreadable, not as different.
    if (fs.read(a.file, buffer_a, want) != want || fs.read(b.file, buffer_b, want) != want) return same_result::unreadable;
    if (std::memcmp(buffer_a, buffer_b, static_cast<std::size_t>(want)) != 0) return same_result::different;
    left -= want;
  }
  return same_result::same;
}

}  // namespace

char change_letter(change kind) {
  switch (kind) {
    case change::added: return 'A';
    case change::deleted: return 'D';
    case change::modified: return 'M';
  }
  return '?';
}

comparison compare_sides(platform::files& fs, const comparison_side& old_side, const comparison_side& new_side) {
  comparison result;
  // One file under two names differs from nothing (and Windows reads an
  // archive unshared, so it could not be opened twice).
  if (old_side.archive && new_side.archive) {
    const auto old_identity = fs.identity_at(old_side.archive->archive_path);
    // old_identity must be present, so two paths whose identities are both unknown are still
    // compared.
    if (old_identity && old_identity == fs.identity_at(new_side.archive->archive_path)) return result;
  }
  side_reader old_reader(fs, old_side);
  side_reader new_reader(fs, new_side);
  // One allocation of 2 MiB, split into the two sides' buffers.
  const auto buffers = std::make_unique<char[]>(2 * piece);
  char* const buffer_a = buffers.get();
  char* const buffer_b = buffers.get() + piece;

  // The rows of the new archive by name, each name's rows in their order,
  // with the first one not yet paired.
  struct rows_of_name {
    std::vector<std::size_t> rows;
    std::size_t next = 0;
  };
  std::unordered_map<std::string, rows_of_name> new_rows;
  std::vector<bool> paired;
  if (new_side.archive) {
    const auto& cat = new_side.archive->cat;
    new_rows.reserve(cat.entries.size());
    // Rows of a repeated name keep archive order, so the second old entry of a name pairs with the
    // second new one.
    for (std::size_t row = 0; row < cat.entries.size(); ++row) new_rows[cat.full_name_of(cat.entries[row])].rows.push_back(row);
    paired.assign(cat.entries.size(), false);
  }

  // Same data adds nothing to the result.
  const auto note = [&](same_result same, const std::string& name) {
    if (same == same_result::different) result.changes.push_back({change::modified, name});
    if (same == same_result::unreadable) result.unreadable.push_back(name + ": cannot be read");
  };
  // A folder holds no entries of its own: its files stand for the archive's.
  const auto against_folder = [&](const archive::catalogue& cat, side_reader& archive_side, side_reader& folder_side,
                                  change missing) {
    for (const auto& entry : cat.entries) {
      const std::string name = cat.full_name_of(entry);
      // Names that could reach outside the folder are skipped before any file is opened.
      if (!archive::is_safe_to_write(cat.path_of(entry), cat.name_of(entry))) {
        result.skipped.push_back(archive::printable_name_of(name));
        continue;
      }
      const data_place file = folder_side.folder_file(cat, entry);
      // The missing kind is deleted when the folder is the new side and added when it is the old
      // side.
      if (file.length == -1) {
        result.changes.push_back({missing, name});
      } else if (file.length < 0) {
        result.unreadable.push_back(name + ": " + fs.last_error());
      } else {
        note(same_data(fs, archive_side.archive_entry(entry), file, buffer_a, buffer_b), name);
      }
      // Only owned handles are closed; the archive handle stays open for the next entry.
      folder_side.release(file);
    }
  };

  if (old_side.archive && !new_side.archive) {
    against_folder(old_side.archive->cat, old_reader, new_reader, change::deleted);
    return result;
  }
  if (!old_side.archive) {
    against_folder(new_side.archive->cat, new_reader, old_reader, change::added);
    return result;
  }

  const auto& old_cat = old_side.archive->cat;
  const auto& new_cat = new_side.archive->cat;
  for (const auto& entry : old_cat.entries) {
    std::string name = old_cat.full_name_of(entry);
    const auto found = new_rows.find(name);
    // Absent, or every new row of the name already paired: with two old entries x and one new x,
    // the second old x is deleted.
    if (found == new_rows.end() || found->second.next == found->second.rows.size()) {
      result.changes.push_back({change::deleted, std::move(name)});
      continue;
    }
    // Takes the next unpaired row of this name and advances past it.
    const std::size_t row = found->second.rows[found->second.next++];
    paired[row] = true;
    note(same_data(fs, old_reader.archive_entry(entry), new_reader.archive_entry(new_cat.entries[row]), buffer_a, buffer_b),
         name);
  }
  // New rows never paired are added after all old-side changes, in the new archive's order.
  for (std::size_t row = 0; row < new_cat.entries.size(); ++row)
    if (!paired[row]) result.changes.push_back({change::added, new_cat.full_name_of(new_cat.entries[row])});
  return result;
}

}  // namespace commands
