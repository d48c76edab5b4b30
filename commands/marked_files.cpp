/*
 * Finds which marks name a given file by comparing the identities in the file system's stamps, not
 * the text of paths. identities_at reads a name's identity twice, once with links followed and
 * once without, and share_one matches any pairing of the two. Both public functions walk the
 * catalogue's marks and store one answer for each distinct replacement path.
 */
#include "commands/marked_files.h"

#include <unordered_map>

namespace commands {

namespace {

using platform::follow_links;

struct name_identities {
  std::optional<platform::file_identity> itself;    // the name's own file: a link is itself
  std::optional<platform::file_identity> followed;  // where its links lead
};

name_identities identities_at(platform::files& fs, const std::string& path) {
  name_identities found;
  if (const auto stamp = fs.stamp_of_name(path, follow_links::no)) found.itself = stamp->identity;
  if (const auto stamp = fs.stamp_of_name(path, follow_links::yes)) found.followed = stamp->identity;
  return found;
}

// True when any of the four pairings match, so a link and the file it leads to count as one file;
// an absent identity on either side never matches.
bool share_one(const name_identities& a, const name_identities& b) {
  const auto same = [](const auto& x, const auto& y) { return x && y && *x == *y; };
  return same(a.itself, b.itself) || same(a.itself, b.followed) || same(a.followed, b.itself) ||
         same(a.followed, b.followed);
}

}  // namespace

std::optional<std::size_t> mark_naming(const archive::catalogue& cat, platform::files& fs, const std::string& path) {
  const name_identities wanted = identities_at(fs, path);
  if (!wanted.itself && !wanted.followed) return std::nullopt;
  // Many rows may name one file (a pattern marks them all): look at each path once.
  std::unordered_map<std::string, bool> seen;
  for (const auto& [row, file] : cat.marks()) {
    auto [known, fresh] = seen.try_emplace(file, false);
    if (fresh) known->second = share_one(wanted, identities_at(fs, file));
    // Returns at the first match, in the order the catalogue's marks are walked.
    if (known->second) return row;
  }
  return std::nullopt;
}

std::vector<bool> marks_naming_file(const archive::catalogue& cat, platform::files& fs, const std::string& archive) {
  const auto target = fs.stamp_of_name(archive, follow_links::yes);
  std::vector<bool> rows;
  if (!target) return rows;
  std::unordered_map<std::string, bool> seen;
  for (const auto& [row, file] : cat.marks()) {
    auto [known, fresh] = seen.try_emplace(file, false);
    if (fresh) {
      const auto stamp = fs.stamp_of_name(file, follow_links::yes);
      known->second = stamp && stamp->identity == target->identity;
    }
    if (!known->second) continue;
    // The vector is sized to every entry only on the first match, so an empty result tells the
    // caller that no mark names the archive.
    if (rows.empty()) rows.resize(cat.entries.size(), false);
    rows[row] = true;
  }
  return rows;
}

}  // namespace commands
