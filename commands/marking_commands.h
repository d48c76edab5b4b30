#pragma once
// Marking entries for replacement by files on disk, and removing marks.
#include "archive/catalogue.h"
#include "platform/seams.h"

namespace commands {

void selected_by_file(archive::session& state, const platform::seams& seams);
void selected_by_original(archive::session& state, const platform::seams& seams);
void selected_by_specified(archive::session& state, const platform::seams& seams);
// The selected rows by the files of their names in `directory`, as
// selected_by_specified does once the directory is chosen.
void selected_by_directory(archive::session& state, const platform::seams& seams, const std::string& directory);
void all_by_original(archive::session& state, const platform::seams& seams);
void remove_marker(archive::session& state, const platform::seams& seams);

}  // namespace commands
