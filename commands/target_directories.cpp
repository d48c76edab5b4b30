/*
 * Opens an extraction path's directories one component at a time beneath a root that is opened
 * once. Open directories are kept in a map keyed by path prefix. resolve asks step for each
 * component, and step reuses a cached place or opens or makes one beneath its parent. Only when
 * the whole path succeeds does remember cache each prefix. A counter raised by look_again makes
 * cached places be checked again.
 */
#include "commands/target_directories.h"

#include <vector>

namespace commands {

target_directories::target_directories(platform::files& fs, std::string root_text, std::size_t capacity)
    : fs_(fs), root_text_(std::move(root_text)), capacity_(capacity) {}

bool target_directories::still_in_place(const place& where, platform::files& fs) {
  // Climbs from `where` to the root, checking that each parent still holds its child under the
  // child's name. The root has no parent, so the loop stops there.
  for (const place* at = &where; at->parent; at = at->parent.get())
    if (!fs.still_holds(*at->parent->directory, at->name, *at->directory)) return false;
  return true;
}

target_directories::result target_directories::resolve(std::string_view path,
                                                       const std::function<void()>& before_making) {
  // The root is opened on the first call only. A failure is kept and returned by every later call
  // without retrying.
  if (!root_tried_) {
    root_tried_ = true;
    before_making();  // the root may be made
    if (auto held = fs_.hold_directory(root_text_, true)) {
      auto root = std::make_shared<place>();
      root->directory = std::move(held);
      root_ = std::move(root);
    } else {
      root_failure_ = fs_.last_error();
    }
  }
  if (!root_) return {nullptr, status::failed, root_failure_};

  chain_.clear();
  place_ptr current = root_;
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end == start) {  // "a//b": the same directory, as the system takes it
      start = end + 1;
      continue;
    }
    // The prefix includes the trailing backslash. For "a\b\", the second step has start 2 and end
    // 3, so its prefix is "a\b\", the key in held_.
    const std::string_view prefix = path.substr(0, end + 1);
    place_ptr next;
    result stepped = step(current, prefix, path.substr(start, end - start), before_making, next);
    // A link or failure returns at once and nothing is remembered. chain_ is cleared at the next
    // resolve.
    if (stepped.kind != status::held) return stepped;
    chain_.emplace_back(prefix, next);
    current = std::move(next);
    start = end + 1;
  }
  // The deepest first: a parent is never older than its children, so it is
  // not closed and opened again while they are in use.
  for (auto link = chain_.rbegin(); link != chain_.rend(); ++link) remember(link->first, link->second);
  chain_.clear();
  return {current, status::held, {}};
}

target_directories::result target_directories::step(const place_ptr& parent, std::string_view prefix,
                                                    std::string_view name,
                                                    const std::function<void()>& before_making, place_ptr& out) {
  // A cached place is reused only under the same parent object. It must also be checked in this
  // generation already or still be in place, so after look_again each one is checked once more.
  if (const auto found = held_.find(prefix); found != held_.end()) {
    const place_ptr& known = found->second;
    if (known->parent == parent &&
        (known->checked == generation_ || fs_.still_holds(*parent->directory, known->name, *known->directory))) {
      known->checked = generation_;
      out = known;
      return {known, status::held, {}};
    }
    forget(prefix);  // renamed or replaced since, or its parent was: look again
  }

  const std::string component(name);
  platform::held_child child = fs_.hold_beneath(*parent->directory, component, false);
  // A first open without making means before_making runs only when a directory is really made.
  if (child.status == platform::hold_status::missing) {
    before_making();
    child = fs_.hold_beneath(*parent->directory, component, true);
  }
  switch (child.status) {
    case platform::hold_status::held:
      break;
    case platform::hold_status::link:
      return {nullptr, status::link, {}};
    case platform::hold_status::missing:  // removed again meanwhile
    case platform::hold_status::not_directory:
    case platform::hold_status::failed:
      return {nullptr, status::failed, fs_.last_error()};
  }
  auto made = std::make_shared<place>();
  made->directory = std::shared_ptr<platform::held_directory>(std::move(child.directory));
  made->parent = parent;
  made->name = component;
  // made_ keeps the identities of directories this run made. A directory that is evicted and
  // opened again therefore keeps made_here.
  if (child.made) made_.insert(made->directory->identity);
  made->made_here = child.made || made_.count(made->directory->identity) != 0;
  made->checked = generation_;
  out = made;
  return {out, status::held, {}};
}

void target_directories::remember(std::string_view prefix, const place_ptr& child) {
  auto known = held_.find(prefix);
  // Already the cached place: it only moves to the front of the list.
  if (known != held_.end() && known->second == child) {
    recently_used_.splice(recently_used_.begin(), recently_used_, child->used);
    return;
  }
  if (known != held_.end()) {
    recently_used_.erase(known->second->used);
    known->second = child;
  } else {
    held_.emplace(std::string(prefix), child);
  }
  recently_used_.emplace_front(prefix);
  child->used = recently_used_.begin();
  // Least recently used first. An evicted place lives on while a child's parent pointer or a
  // caller still holds it.
  while (held_.size() > capacity_) {
    const std::string oldest = recently_used_.back();
    forget(oldest);
  }
}

// An unknown prefix is ignored.
void target_directories::forget(std::string_view prefix) {
  const auto found = held_.find(prefix);
  if (found == held_.end()) return;
  recently_used_.erase(found->second->used);
  held_.erase(found);
}

}  // namespace commands
