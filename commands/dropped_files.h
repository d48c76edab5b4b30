#pragma once
// Files dropped on the window: a file onto a row marks that row's entry with
// it, a folder onto the list marks the selected rows by the files of their
// names in it, and a file dropped anywhere else is opened as an archive.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "platform/seams.h"

namespace commands {

enum class drop_place { elsewhere, list };

// What a drop asks for, once its files are looked at.
enum class drop_action { nothing, marked, open_archive };

// `paths` native; `row` the row under the drop, if any. Marks as said above;
// returns open_archive when the one file is to be opened (the caller opens
// it). A device, pipe or other non-file where a file is wanted is refused
// with a message, as the save refuses it.
drop_action files_dropped(archive::session& state, const platform::seams& seams, const std::vector<std::string>& paths,
                          drop_place place, std::optional<std::size_t> row);

}  // namespace commands
