/*
 * Joins a user folder and an archive-form path, turning each backslash into the system's
 * separator.
 */
#include "commands/user_paths.h"

namespace commands {

std::string below_user_folder(std::string_view folder, std::string_view below) {
  std::string path(folder);
  if (user_separator == '\\' || path.empty() || path.back() != user_separator) path += user_separator;
  for (const char c : below) path += c == '\\' ? user_separator : c;
  return path;
}

}  // namespace commands
