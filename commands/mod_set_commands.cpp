/*
 * Carries out the window's two mod set commands on top of the set parsing and file helpers. Saving
 * checks that every mark fits the fields before asking for a name, then hashes the marked entries
 * and writes the set. Marking reads the set and refuses to mark anything if an entry or a file is
 * missing. It then asks about entries whose data changed and only after that marks rows through
 * mark_entry.
 */
#include "commands/mod_set_commands.h"

#include <set>
#include <string>
#include <vector>

#include "archive/name_decoding.h"
#include "commands/counted_text.h"
#include "commands/mark_entry.h"
#include "commands/mod_set_files.h"

namespace commands {

namespace {

// Lists shown in a box name at most this many; the rest are counted.
constexpr std::size_t names_in_a_box = 10;

// With 13 names the text holds the first ten, each on its own line, then "(and 3 more)".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t k = 0; k < names.size() && k < names_in_a_box; ++k) text += "\n" + names[k];
  if (names.size() > names_in_a_box) text += "\n(and " + std::to_string(names.size() - names_in_a_box) + " more)";
  return text;
}

std::string entries(std::size_t count) { return counted(static_cast<std::int64_t>(count), "entry", "entries"); }

}  // namespace

void save_marks_as_mod_set(archive::session& state, const platform::seams& seams) {
  if (state.cat.marks().empty()) {
    seams.window.show_message("No entry is marked for replacement: a mod set holds the marks.");
    return;
  }
  // Checked before the file dialog, so no name is asked for when the set could not hold the marks.
  for (const auto& [row, file] : state.cat.marks()) {
    const std::string name = state.cat.full_name_of(state.cat.entries[row]);
    if (!fits_a_field(name) || !fits_a_field(file)) {
      seams.window.show_message(archive::shown_text(name) +
                                ": a name or path with a tab, line end or other control character cannot be kept "
                                "in a mod set.");
      return;
    }
  }
  const auto path = seams.window.choose_mod_set(true);
  if (!path) return;
  // Reads each marked entry's data from the archive; nullopt means a read failed, and the file
  // system's last error is shown.
  const auto lines = lines_of_marks(seams.fs, state, *path);
  if (!lines) {
    seams.window.show_message("The data of the marked entries cannot be read: " + seams.fs.last_error());
    return;
  }
  if (const auto failure = write_mod_set_file(seams.fs, *path, *lines)) {
    seams.window.show_message(*path + ": " + *failure);
    return;
  }
  seams.window.set_status(" Mod set saved as " + *path + ": " + entries(lines->size()) + ".");
}

void mark_from_mod_set(archive::session& state, const platform::seams& seams) {
  const auto path = seams.window.choose_mod_set(false);
  if (!path) return;
  auto read = read_mod_set_file(seams.fs, *path);
  if (const auto* error = std::get_if<mod_set_file_error>(&read)) {
    seams.window.show_message(error->subject + ": " + error->reason);
    return;
  }
  const auto lines = std::move(std::get<std::vector<mod_set_line>>(read));

  std::vector<std::vector<std::size_t>> rows;
  std::vector<std::string> missing_entries, missing_files;
  for (const mod_set_line& line : lines) {
    // One name can match several rows that differ only in case, and each of them is marked.
    rows.push_back(rows_named(state.cat, line.entry));
    if (rows.back().empty()) missing_entries.push_back(archive::shown_text(line.entry));
    // Anything but a regular file, a folder or a missing name alike, counts as missing.
    if (seams.fs.kind_of(line.file) != platform::file_kind::regular) missing_files.push_back(line.file);
  }
  // Every line is checked before any is marked, so one bad line leaves all marks as they were.
  if (!missing_entries.empty()) {
    seams.window.show_message("The archive holds no entry of these names:" + listed(missing_entries) +
                              "\n\nNothing was marked.");
    return;
  }
  if (!missing_files.empty()) {
    seams.window.show_message("These replacement files cannot be found:" + listed(missing_files) +
                              "\n\nNothing was marked.");
    return;
  }

  const auto drift = drift_of(seams.fs, state, lines, rows);
  if (!drift) {
    seams.window.show_message("The data of the set's entries cannot be read: " + seams.fs.last_error());
    return;
  }
  std::set<std::size_t> left_out;  // rows
  if (!drift->empty()) {
    std::vector<std::string> changed;
    std::string all;
    for (const entry_drift& d : *drift) {
      changed.push_back(drift_text(archive::shown_text(state.cat.full_name_of(state.cat.entries[d.row])),
                                   lines[d.line].original_length, d.now_length));
      all += changed.back() + "\n";
    }
    platform::question q;
    q.caption = "Mark from mod set";
    q.text = entries(drift->size()) + " of the mod set changed in the archive since the set was made:" +
             listed(changed) + "\n\nYes marks them anyway, No leaves them out.";
    q.choices = platform::buttons::yes_no_cancel;
    // The full list goes into the details only when the box's own list was cut at ten.
    if (changed.size() > names_in_a_box) q.details = all;
    switch (seams.window.ask(q)) {
      case platform::answer::yes:
        break;
      case platform::answer::no:
        for (const entry_drift& d : *drift) left_out.insert(d.row);
        break;
      // Cancel, or any other answer, returns before any row is marked.
      default:
        return;
    }
  }

  std::size_t marked = 0;
  // The count is of rows, not lines: a line that matches two rows counts twice, and left_out
  // counts rows too.
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (const std::size_t row : rows[i])
      if (!left_out.count(row)) {
        mark_entry(state, seams, row, lines[i].file);
        ++marked;
      }
  std::string status = " " + entries(marked) + " marked from the mod set " + *path;
  if (!left_out.empty()) status += " (" + std::to_string(left_out.size()) + " changed, left out)";
  seams.window.set_status(status + ".");
}

}  // namespace commands
