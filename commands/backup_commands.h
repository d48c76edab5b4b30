#pragma once
// The window's restore: the open archive's numbered backups listed with how
// far each differs from it, the chosen one put in the archive's place after
// a question, and the archive opened again.
#include "archive/catalogue.h"
#include "platform/seams.h"

namespace commands {

void restore_a_backup(archive::session& state, const platform::seams& seams);

}  // namespace commands
