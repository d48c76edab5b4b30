#include "commands/entry_find.h"

#include <algorithm>

#include "commands/entry_matching.h"

namespace commands {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void lower_in_place(std::string& text) { std::transform(text.begin(), text.end(), text.begin(), ascii_lower); }

// Full names are made into one reused buffer: a million entries must not
// cost a million allocations between Enter and the selection.
void full_name_into(const archive::catalogue& cat, const archive::entry_type& entry, std::string& out) {
  const std::string_view path = cat.path_of(entry);
  const std::string_view name = cat.name_of(entry);
  out.assign(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  out.append(name);
}

// The runs of plain characters of a pattern, lowercased: every name that
// matches holds each of them. A cheap test before the matcher, which tries
// every place of each "*" and so costs most of a find over a million names.
std::vector<std::string> plain_pieces(std::string_view pattern) {
  std::vector<std::string> pieces(1);
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    const char c = pattern[k];
    if (c == '*' || c == '?' || c == '[') {
      if (!pieces.back().empty()) pieces.emplace_back();
      // A set stands for one unknown character; "[" without "]" stands for
      // itself, and is simply left out of the pieces.
      if (c == '[') {
        // As the matcher reads a set: a "]" right after "[", "[!" or "[^" belongs to it.
        std::size_t at = k + 1;
        if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) ++at;
        if (at < pattern.size() && pattern[at] == ']') ++at;
        const std::size_t close = pattern.find(']', at);
        if (close != std::string_view::npos) k = close;
      }
      continue;
    }
    pieces.back() += ascii_lower(c);
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

bool begins_with_ignoring_case(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k)
    if (ascii_lower(text[k]) != ascii_lower(word[k])) return false;
  return true;
}

}  // namespace

std::vector<std::size_t> find_rows(const archive::catalogue& cat, std::string_view text) {
  std::vector<std::size_t> rows;
  if (text.empty()) return rows;
  std::string wanted(text);
  std::replace(wanted.begin(), wanted.end(), '\\', '/');
  const bool is_pattern = wanted.find_first_of("*?") != std::string::npos;
  if (!is_pattern) lower_in_place(wanted);
  const std::vector<std::string> pieces = is_pattern ? plain_pieces(wanted) : std::vector<std::string>{wanted};
  const wildcard_pattern pattern(is_pattern ? std::string_view(wanted) : std::string_view(), letter_case::ignored);
  std::string full, lowered;
  for (std::size_t row = 0; row < cat.entries.size(); ++row) {
    full_name_into(cat, cat.entries[row], full);
    lowered = full;
    lower_in_place(lowered);
    const bool candidate = std::all_of(pieces.begin(), pieces.end(), [&](const std::string& piece) {
      return lowered.find(piece) != std::string::npos;
    });
    if (candidate && (!is_pattern || pattern.matches(full))) rows.push_back(row);
  }
  return rows;
}

std::vector<platform::row_run> runs_of(const std::vector<std::size_t>& rows) {
  std::vector<platform::row_run> runs;
  for (const std::size_t row : rows) {
    if (!runs.empty() && runs.back().last + 1 == row)
      runs.back().last = row;
    else
      runs.push_back({row, row});
  }
  return runs;
}

std::optional<std::size_t> next_match(const std::vector<std::size_t>& matches, std::optional<std::size_t> focused) {
  if (matches.empty()) return std::nullopt;
  if (!focused) return matches.front();
  const auto after = std::upper_bound(matches.begin(), matches.end(), *focused);
  return after == matches.end() ? matches.front() : *after;
}

std::string match_status(std::size_t count) {
  std::string text = " ";
  text += std::to_string(count);
  text += " entries match.";
  return text;
}

std::vector<std::size_t> find_and_select(const archive::session& state, const platform::seams& seams,
                                         std::string_view text) {
  std::vector<std::size_t> rows = find_rows(state.cat, text);
  // The list and the catalogue agree after every load; a row past the list's end is left out.
  const std::size_t usable = std::min(seams.list.row_count(), state.cat.entries.size());
  rows.erase(std::lower_bound(rows.begin(), rows.end(), usable), rows.end());
  seams.window.set_status(match_status(rows.size()));
  if (rows.empty()) return rows;
  seams.list.select_runs(runs_of(rows));
  seams.list.show_row(rows.front());
  return rows;
}

std::optional<std::size_t> type_ahead::typed(const archive::catalogue& cat, std::string_view key,
                                             std::optional<std::size_t> focused, clock::time_point now) {
  const bool new_word = !last_key_ || now - *last_key_ >= pause;
  last_key_ = now;
  if (new_word) word_.clear();
  word_ += key;
  const std::size_t count = cat.entries.size();
  if (count == 0 || key.empty()) return std::nullopt;

  // The first row from `start` on, wrapping, whose name begins with `word`.
  const auto search = [&](std::string_view word, std::size_t start) -> std::optional<std::size_t> {
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t row = (start + k) % count;
      if (begins_with_ignoring_case(cat.name_of(cat.entries[row]), word)) return row;
    }
    return std::nullopt;
  };
  const std::size_t here = focused && *focused < count ? *focused : 0;
  const std::size_t after = focused && *focused < count ? (*focused + 1) % count : 0;
  // A new word starts after the focused row; a longer word may stay on it.
  if (new_word) return search(word_, after);
  if (const auto row = search(word_, here)) return row;
  // "aaa" with no name that begins so: each "a" goes on to the next "a…".
  if (std::all_of(word_.begin(), word_.end(), [&](char c) { return c == word_.front(); }) && key.size() == 1)
    return search(key, after);
  return std::nullopt;
}

void type_ahead::type(const archive::session& state, const platform::seams& seams, std::string_view key,
                      clock::time_point now) {
  const auto row = typed(state.cat, key, seams.list.item_index(), now);
  if (!row || *row >= seams.list.row_count()) return;
  seams.list.select_runs({{*row, *row}});
  seams.list.show_row(*row);
}

}  // namespace commands
