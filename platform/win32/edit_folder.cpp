/*
 * Gives the edit folder under the user's local application data folder, or an empty string when
 * the system names none.
 */
#include "platform/edit_folder.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/wide_text.h"

namespace platform {

std::string edit_base_folder() {
  PWSTR local = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local)) && local && local[0])
    folder = narrow(local) + "\\Qel Stowix\\edit";
  CoTaskMemFree(local);
  return folder;
}

}  // namespace platform
