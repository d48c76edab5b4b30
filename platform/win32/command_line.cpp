/*
 * Turns the process's UTF-16 command line into UTF-8 arguments, split by CommandLineToArgvW's
 * rules; when splitting fails the list is empty.
 */
#include "platform/win32/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace platform {

std::vector<std::string> command_line_arguments() {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (words == nullptr) return arguments;
  for (int k = 0; k < count; ++k) arguments.push_back(narrow(words[k]));
  ::LocalFree(words);
  return arguments;
}

}  // namespace platform
