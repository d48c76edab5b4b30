#pragma once
// The window's mod set commands: the marks kept as a set, and a set's lines
// marked again, with entries that the game changed since shown first.
#include "archive/catalogue.h"
#include "platform/seams.h"

namespace commands {

// Asks for a name and writes the marks there as a mod set, each with its
// entry's data as the archive holds it now.
void save_marks_as_mod_set(archive::session& state, const platform::seams& seams);

// Asks for a set and marks its lines. Entries the archive does not hold, or
// replacement files that cannot be found, mark nothing. Entries changed since
// the set was made are listed in a question: Yes marks them anyway, No
// leaves them out, Cancel marks nothing.
void mark_from_mod_set(archive::session& state, const platform::seams& seams);

}  // namespace commands
