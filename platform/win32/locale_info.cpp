#include "platform/locale_info.h"

#include <windows.h>

namespace platform {

char user_decimal_separator() {
  wchar_t separator[8] = {};
  const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
  // One plain character, as the program's texts hold it; "." otherwise.
  if (length == 2 && separator[0] > 0 && separator[0] < 0x80) return static_cast<char>(separator[0]);
  return '.';
}

}  // namespace platform
