#pragma once
// The directories an extraction writes into, held open from the directory
// it writes beneath (the root) down: each is opened beneath its parent
// without following a link, made there when missing, and looked at again
// before each use, so that a directory another program swaps for a link
// meanwhile is found and its entries refused. A bounded number stay open,
// the most recently used.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
  // `root_text` in the program's form, ending with a separator.
  target_directories(platform::files& fs, std::string root_text, std::size_t capacity = 64);

  enum class status {
    held,
    link,    // a link (or a file that another program put there) stands where a directory goes: refuse the entry
    failed,  // the directory cannot be made or opened: failure_reason says why
  };
  struct result {
    std::shared_ptr<platform::held_directory> directory;  // set when held
    status kind = status::failed;
    bool made_here = false;  // this run made the directory, so every name in it is the run's own
    std::string failure_reason;
  };

  // The directory `path` ("a\b\": each component followed by a backslash;
  // empty for the root itself) beneath the root, made where missing.
  result resolve(std::string_view path);
  // Whether a directory that `resolve` would make is still missing: the
  // caller may want earlier work on disk before a directory is made.
  bool would_open(std::string_view path) const;

 private:
  struct node {
    std::shared_ptr<platform::held_directory> directory;
    std::shared_ptr<node> parent;  // keeps the parent open while this one is held
    std::string name;
    bool made_here = false;
    std::list<std::string>::iterator used;  // its place in recently_used_
  };
  using node_ptr = std::shared_ptr<node>;

  // The node of `prefix` below `parent`, still where it was, or opened anew.
  result step(const node_ptr& parent, const std::string& prefix, std::string_view name, node_ptr& out);
  void remember(const std::string& prefix, const node_ptr& child);
  void forget(const std::string& prefix);

  platform::files& fs_;
  std::string root_text_;
  std::size_t capacity_;
  node_ptr root_;
  bool root_tried_ = false;
  std::string root_failure_;
  std::unordered_map<std::string, node_ptr> held_;
  std::list<std::string> recently_used_;  // most recent first
  identity_set made_;                     // directories that this run made, by identity
};

}  // namespace commands
