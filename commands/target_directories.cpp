#include "commands/target_directories.h"

#include <vector>

namespace commands {

target_directories::target_directories(platform::files& fs, std::string root_text, std::size_t capacity)
    : fs_(fs), root_text_(std::move(root_text)), capacity_(capacity) {}

bool target_directories::would_open(std::string_view path) const {
  if (!root_tried_) return true;
  for (std::size_t end = path.find('\\'); end != std::string_view::npos; end = path.find('\\', end + 1)) {
    // A heterogeneous find would spare the copy; paths are short.
    if (held_.count(std::string(path.substr(0, end + 1))) == 0) return true;
  }
  return false;
}

target_directories::result target_directories::resolve(std::string_view path) {
  if (!root_tried_) {
    root_tried_ = true;
    if (auto held = fs_.hold_directory(root_text_, true)) {
      root_ = std::make_shared<node>();
      root_->directory = std::move(held);
    } else {
      root_failure_ = fs_.last_error();
    }
  }
  if (!root_) return {nullptr, status::failed, false, root_failure_};

  std::vector<std::pair<std::string, node_ptr>> chain;
  node_ptr current = root_;
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    std::string prefix(path.substr(0, end + 1));
    node_ptr next;
    result stepped = step(current, prefix, path.substr(start, end - start), next);
    if (stepped.kind != status::held) return stepped;
    chain.emplace_back(std::move(prefix), next);
    current = std::move(next);
    start = end + 1;
  }
  // The deepest first: a parent is never older than its children, so it is
  // not closed and opened again while they are in use.
  for (auto link = chain.rbegin(); link != chain.rend(); ++link) remember(link->first, link->second);
  return {current->directory, status::held, current->made_here, {}};
}

target_directories::result target_directories::step(const node_ptr& parent, const std::string& prefix,
                                                    std::string_view name, node_ptr& out) {
  if (const auto found = held_.find(prefix); found != held_.end()) {
    const node_ptr& known = found->second;
    if (known->parent == parent && fs_.still_holds(*parent->directory, known->name, *known->directory)) {
      out = known;
      return {known->directory, status::held, known->made_here, {}};
    }
    forget(prefix);  // renamed or replaced since: look again
  }

  platform::held_child child = fs_.hold_beneath(*parent->directory, std::string(name), true);
  switch (child.status) {
    case platform::hold_status::held:
      break;
    case platform::hold_status::link:
      return {nullptr, status::link, false, {}};
    case platform::hold_status::not_directory:
    case platform::hold_status::failed:
      return {nullptr, status::failed, false, fs_.last_error()};
  }
  auto made = std::make_shared<node>();
  made->directory = std::shared_ptr<platform::held_directory>(std::move(child.directory));
  made->parent = parent;
  made->name = std::string(name);
  if (child.made) made_.insert(made->directory->identity);
  made->made_here = child.made || made_.count(made->directory->identity) != 0;
  out = made;
  return {made->directory, status::held, made->made_here, {}};
}

void target_directories::remember(const std::string& prefix, const node_ptr& child) {
  const auto [place, added] = held_.try_emplace(prefix, child);
  if (!added) {
    if (place->second == child) {
      recently_used_.splice(recently_used_.begin(), recently_used_, child->used);
      return;
    }
    recently_used_.erase(place->second->used);
    place->second = child;
  }
  recently_used_.push_front(prefix);
  child->used = recently_used_.begin();
  while (held_.size() > capacity_) {
    const std::string oldest = recently_used_.back();
    forget(oldest);
  }
}

void target_directories::forget(const std::string& prefix) {
  const auto found = held_.find(prefix);
  if (found == held_.end()) return;
  recently_used_.erase(found->second->used);
  held_.erase(found);
}

}  // namespace commands
