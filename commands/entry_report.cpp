/*
 * Builds the report and caption on one catalogue entry and shows them for the single selected list
 * row. entry_report reads the entry's offset, size, stored path and name, the session's game
 * directory and archive path, and adds the pending replacement only when the row is marked.
 * info_on_selected gets its row from single_selected_row and checks it against the catalogue
 * before calling either builder.
 */
#include "commands/entry_report.h"

#include <cstdio>

#include "archive/file_types.h"
#include "archive/name_decoding.h"
#include "archive/pak_format.h"

namespace commands {

namespace {
// Eight uppercase hex digits of the value's 32-bit pattern, so a negative value such as -1 shows
// as FFFFFFFF; the buffer holds the eight digits and the terminator.
std::string hex8(std::int32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
  return text;
}
}  // namespace

std::string entry_report_caption(const archive::catalogue& cat, std::size_t row) {
  return "Info on File:  " + archive::shown_text(cat.name_of(cat.entries.at(row)));
}

std::string entry_report(const archive::session& state, std::size_t row) {
  const archive::entry_type& entry = state.cat.entries.at(row);
  // The sum is formed in 64 bits, so the addition itself cannot overflow before wrap32 takes it
  // back to 32 bits.
  const std::int32_t end = archive::wrap32(std::int64_t{entry.data_offset} + entry.data_size);  // a 32-bit sum
  std::string report;
  const std::string_view name = state.cat.name_of(entry);
  report += "Name: \t\t\t";
  report += archive::shown_text(name);
  report += "\n \n";
  report += "Original path: \t\t" + state.game_directory;
  report += archive::shown_text(state.cat.path_of(entry));
  report += " \n";
  report += "Stored in: \t\t" + state.archive_path + " \n";
  // Counted from 1, the same number that a "#N" selector takes.
  report += "as entry #: \t\t" + std::to_string(row + 1) + " \n\n";
  report += "Start address: \t\t" + hex8(entry.data_offset) + "  (" + std::to_string(entry.data_offset) + ") \n";
  report += "End address: \t\t" + hex8(end) + "  (" + std::to_string(end) + ") \n";
  report += "Size: \t\t\t" + std::to_string(entry.data_size) + " Bytes \n\n";
  if (state.cat.is_marked(row)) report += "To be replaced by: \t" + state.cat.replacement_of(row) + "\n\n";
  report += "Additional Info: \n";
  report += archive::type_description_of(archive::extension_of(name));
  report += "\n ";
  return report;
}

std::optional<std::size_t> single_selected_row(const platform::list_box& list) {
  // Zero or several selected rows both give nullopt.
  if (list.selected_count() != 1) return std::nullopt;
  return list.selected_rows().front();
}

void info_on_selected(const archive::session& state, const platform::seams& seams) {
  // The report is on the selected row. The focused row can differ from it
  // (Ctrl-click moves the focus without selecting).
  const auto row = single_selected_row(seams.list);
  if (!row || *row >= state.cat.entries.size()) return;
  seams.window.show_report(entry_report(state, *row), entry_report_caption(state.cat, *row));
}

}  // namespace commands
