#pragma once
// A new file made where no file has its name: a file without a name takes
// the data, then the name. Nothing half-written can remain, even if the
// program is killed, and no temporary name is made and renamed.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/files.h"

namespace archive {

enum class new_file_result {
  named,
  not_made,      // no file without a name here, or the name was taken meanwhile: nothing was written
  write_failed,  // `write` said so; nothing is left behind
  withdrawn,     // `still_wanted` said no before the name was given; nothing is left behind
};

// `write` fills the open file and says whether it could. `still_wanted`,
// when given, is asked last, just before the name is given. `identity`,
// when given, gets the identity of the file named.
new_file_result write_new_file(platform::files& fs, platform::held_directory& directory, std::string_view name,
                               const std::function<bool(platform::file_handle)>& write,
                               const std::function<bool()>& still_wanted = {},
                               std::optional<platform::file_identity>* identity = nullptr);

}  // namespace archive
