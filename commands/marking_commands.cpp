#include "commands/marking_commands.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "commands/entry_report.h"
#include "commands/user_paths.h"
#include "commands/mark_entry.h"

namespace commands {

namespace {

// " N" and the rest of a status text. Built by appending: GCC 12 reports a
// false -Wrestrict on `" " + std::to_string(n)` at -O2.
std::string counted_status(std::size_t count, const char* rest) {
  std::string text = " ";
  text += std::to_string(count);
  text += rest;
  return text;
}

// Rows that have an entry behind them (the list and the catalogue agree after every load).
std::size_t usable_rows(const archive::session& state, const platform::list_box& list) {
  return std::min(list.row_count(), state.cat.entries.size());
}

// Marks each of `rows` whose file directory_of(entry's path) + name exists;
// rows without one stay as they were. A million entries lie in a few
// thousand directories, so the rows are tested directory by directory, each
// directory read once, not one file at a time.
void mark_by_name(archive::session& state, const platform::seams& seams, const std::vector<std::size_t>& rows,
                  const std::function<std::string(std::string_view path)>& directory_of) {
  const archive::catalogue& cat = state.cat;
  std::vector<std::size_t> order;  // positions in `rows`, entries of one path together
  order.reserve(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k)
    if (rows[k] < cat.entries.size()) order.push_back(k);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return cat.entries[rows[a]].path_at < cat.entries[rows[b]].path_at;
  });

  std::vector<bool> found(rows.size());
  std::string directory;
  std::unique_ptr<platform::directory_listing> listing;
  std::uint32_t listed_path_at = 0;
  for (const std::size_t k : order) {
    const archive::entry_type& entry = cat.entries[rows[k]];
    if (!listing || entry.path_at != listed_path_at) {
      std::string wanted = directory_of(cat.path_of(entry));
      if (!listing || wanted != directory) listing = seams.fs.list_directory(wanted);
      directory = std::move(wanted);
      listed_path_at = entry.path_at;
    }
    found[k] = listing->has_file(cat.name_of(entry));
  }

  std::size_t marked = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (!found[k]) continue;
    const archive::entry_type& entry = cat.entries[rows[k]];
    mark_entry(state, seams, rows[k], directory_of(cat.path_of(entry)) + std::string(cat.name_of(entry)));
    ++marked;
  }
  seams.window.set_status(counted_status(marked, " files marked for replacement."));
}

std::vector<std::size_t> selected_rows_of(const archive::session& state, const platform::list_box& list) {
  std::vector<std::size_t> rows = list.selected_rows();
  const std::size_t usable = usable_rows(state, list);
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](std::size_t row) { return row >= usable; }), rows.end());
  return rows;
}

}  // namespace

void selected_by_file(archive::session& state, const platform::seams& seams) {
  // The one selected row, which the menu offers this command for; the focused
  // row can be another one (Ctrl-click moves the focus without selecting).
  const auto row = single_selected_row(seams.list);
  if (!row || *row >= state.cat.entries.size()) return;
  const auto file = seams.window.choose_replacement_file();
  if (!file) return;
  // No existence test: a file that is gone by then is left out by the save.
  mark_entry(state, seams, *row, *file);
  seams.window.set_status(" File marked for replacement.");
}

void selected_by_original(archive::session& state, const platform::seams& seams) {
  mark_by_name(state, seams, selected_rows_of(state, seams.list),
               [&](std::string_view path) { return state.game_directory + std::string(path); });
}

void selected_by_specified(archive::session& state, const platform::seams& seams) {
  const auto directory = seams.window.choose_directory();
  if (!directory) return;
  selected_by_directory(state, seams, *directory);
}

void selected_by_directory(archive::session& state, const platform::seams& seams, const std::string& directory) {
  mark_by_name(state, seams, selected_rows_of(state, seams.list),
               [&](std::string_view) { return below_user_folder(directory, {}); });
}

void all_by_original(archive::session& state, const platform::seams& seams) {
  std::vector<std::size_t> rows(usable_rows(state, seams.list));
  std::iota(rows.begin(), rows.end(), std::size_t{0});
  mark_by_name(state, seams, rows,
               [&](std::string_view path) { return state.game_directory + std::string(path); });
}

void remove_marker(archive::session& state, const platform::seams& seams) {
  std::size_t unmarked = 0;
  bool marks_remain = false;
  const std::size_t rows = usable_rows(state, seams.list);
  // The catalogue's marks, not every row: a million rows hold a few marks.
  std::vector<std::size_t> marked;
  for (const auto& [row, file] : state.cat.marks())
    if (row < rows) marked.push_back(row);
  for (const std::size_t row : marked) {
    if (!seams.list.is_selected(row)) {
      marks_remain = true;
      continue;
    }
    state.cat.unmark(row);
    seams.list.row_changed(row);
    seams.list.set_selected(row);
    ++unmarked;
  }
  seams.window.set_save_enabled(marks_remain);
  seams.window.set_status(counted_status(unmarked, " files unmarked (will not be replaced)."));
}

}  // namespace commands
