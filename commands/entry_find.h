#pragma once
// Finding entries in the window: the rows whose full name holds a text, or
// matches it as the command line's pattern, selected all at once; the next
// match after the focused row; and the type-ahead of a file manager.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/catalogue.h"
#include "platform/seams.h"

namespace commands {

// The rows (ascending) whose full name ("textures/wall.bmp"; "\" in `text`
// stands for "/") holds `text` regardless of ASCII case, or, when `text`
// holds "*" or "?", matches it whole as wildcard_match does. An empty text
// finds nothing.
std::vector<std::size_t> find_rows(const archive::catalogue& cat, std::string_view text);

// Ascending rows as runs of consecutive rows.
std::vector<platform::row_run> runs_of(const std::vector<std::size_t>& rows);

// The first match after `focused`, wrapping to the first; nullopt when there
// is no match. No focus: the first match.
std::optional<std::size_t> next_match(const std::vector<std::size_t>& matches, std::optional<std::size_t> focused);

// " N entries match."
std::string match_status(std::size_t count);

// Find: selects every found row and only those, focuses and shows the first,
// and says how many there are. With no match nothing changes but the status
// line. Returns the matches, for next_match.
std::vector<std::size_t> find_and_select(const archive::session& state, const platform::seams& seams,
                                         std::string_view text);

// Typing in the list: each key extends a word, and the focus goes to the
// next row whose file name begins with it; a pause of a second starts a new
// word. Repeating one letter steps through the names that begin with it.
class type_ahead {
 public:
  using clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds pause{1000};

  // The key's text (UTF-8) typed at `now`; the row that the focus and the
  // selection go to, or nullopt when no name begins with the word.
  std::optional<std::size_t> typed(const archive::catalogue& cat, std::string_view key,
                                   std::optional<std::size_t> focused, clock::time_point now);
  // Selects the row found for the key, alone, and shows it.
  void type(const archive::session& state, const platform::seams& seams, std::string_view key,
            clock::time_point now = clock::now());

 private:
  std::string word_;
  std::optional<clock::time_point> last_key_;
};

}  // namespace commands
