#pragma once
// Dragging rows out of the list: the selected entries are written under
// their file names into a folder of their own, whose files the window hands
// to the system's drag.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "platform/seams.h"

namespace commands {

inline constexpr std::size_t drag_entry_limit = 1000;
inline constexpr std::int64_t drag_byte_limit = std::int64_t{1} << 30;
inline constexpr const char* drag_too_large_status =
    " Too much for one drag (at most 1,000 entries and 1 GiB): use the extraction commands.";

// Empties `folder` (native) and writes the selected entries into it as "to
// specified directory" does; the files written, native, each once. Empty
// when nothing is to be dragged: no selection, too much (the status line
// says so), or no entry could be written (a message says why).
std::vector<std::string> write_for_drag(const archive::session& state, const platform::seams& seams,
                                        const std::string& folder);

// Removes what write_for_drag left in `folder`.
void remove_drag_folder(const std::string& folder);

}  // namespace commands
