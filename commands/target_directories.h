#pragma once
// The directories an extraction writes into, held open from the directory
// it writes beneath (the root) down: each is opened beneath its parent
// without following a link and made there when missing. A bounded number
// stay open, the most recently used.
//
// Whatever another program renames or links meanwhile, a file made in a
// held directory stays beneath the root. Whether a directory is still at
// its name is looked at just before a file is named in it (still_in_place,
// from any thread); once that finds a swap, every held directory is looked
// at again when next used, so that the entries of a directory swapped for a
// link are refused.
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace commands {

struct identity_hash {
  std::size_t operator()(const platform::file_identity& id) const {
    return std::hash<std::uint64_t>{}(id.file * 0x9E3779B97F4A7C15ull ^ id.volume);
  }
};
using identity_set = std::unordered_set<platform::file_identity, identity_hash>;

class target_directories {
 public:
  // One held directory and the way to it from the root. What another thread
  // reads of it (directory, parent, name) never changes.
  struct place {
    std::shared_ptr<platform::held_directory> directory;
    std::shared_ptr<const place> parent;  // keeps the parent open while this one is held; null for the root
    std::string name;
    bool made_here = false;  // this run made the directory, so every name in it is the run's own
    // The walk's own bookkeeping.
    mutable std::list<std::string>::iterator used;
    mutable unsigned checked = 0;  // the generation in which it was last found in place
  };
  using place_ptr = std::shared_ptr<const place>;

  // `root_text` in the program's form, ending with a separator. At most
  // `capacity` directories stay open between entries.
  target_directories(platform::files& fs, std::string root_text, std::size_t capacity);

  enum class status {
    held,
    link,    // a link stands where a directory goes: refuse the entry
    failed,  // the directory cannot be made or opened: failure_reason says why
  };
  struct result {
    place_ptr where;  // set when held
    status kind = status::failed;
    std::string failure_reason;
  };

  // The directory `path` ("a\b\": each component followed by a backslash;
  // empty for the root itself) beneath the root, made where missing;
  // `before_making` is called before a directory is made.
  result resolve(std::string_view path, const std::function<void()>& before_making);

  // Whether every directory from the root down to `where` is still at its
  // name. `fs` is the caller's own files object (one per thread).
  static bool still_in_place(const place& where, platform::files& fs);
  // A directory was found swapped: look at every held one again.
  void look_again() { ++generation_; }

 private:
  result step(const place_ptr& parent, std::string_view prefix, std::string_view name,
              const std::function<void()>& before_making, place_ptr& out);
  void remember(std::string_view prefix, const place_ptr& child);
  void forget(std::string_view prefix);

  platform::files& fs_;
  std::string root_text_;
  std::size_t capacity_;
  place_ptr root_;
  bool root_tried_ = false;
  std::string root_failure_;
  unsigned generation_ = 0;
  struct text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, place_ptr, text_hash, std::equal_to<>> held_;
  std::vector<std::pair<std::string_view, place_ptr>> chain_;  // resolve's own, kept for its memory
  std::list<std::string> recently_used_;  // most recent first
  identity_set made_;                     // directories that this run made, by identity
};

}  // namespace commands
