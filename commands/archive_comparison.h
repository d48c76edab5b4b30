#pragma once
// What differs between two versions of an archive, or between an archive and
// the game's tree in a folder (FOLDER/path/name per entry). Lengths are
// compared first; contents are read only where the lengths agree.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "platform/files.h"

namespace commands {

enum class change { added, deleted, modified };

// 'A' only in the new side, 'D' only in the old one, 'M' in both with other contents.
char change_letter(change kind);

struct entry_change {
  change kind;
  std::string name;  // the full name with "/" between directories
};

// One side: an open archive, or a folder read as the game's tree.
struct comparison_side {
  const archive::session* archive = nullptr;  // set for an archive
  std::string folder;                         // else the folder, ending with a separator
};

struct comparison {
  std::vector<entry_change> changes;  // in the old side's order, then what only the new side has
  std::vector<std::string> skipped;   // names that could reach outside a folder: not compared
  std::vector<std::string> unreadable;  // "NAME: reason" for data that could not be read
};

// At least one side must be an archive; a folder side holds only the other
// side's entries. Entries of one name pair up in their order.
comparison compare_sides(platform::files& fs, const comparison_side& old_side, const comparison_side& new_side);

}  // namespace commands
