// stowix-cli list ARCHIVE: every entry's row as the list holds it after
// loading, one line each whatever the names hold (see listing_escapes.h);
// --long and --json give exact numbers for scripts.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/cli/cli_commands.h"
#include "app/cli/listing_escapes.h"
#include "archive/name_decoding.h"
#include "archive/file_types.h"

namespace cli {

namespace {

// Output is written in pieces of about this size.
constexpr std::size_t piece = 1 << 20;

void flush_if_full(std::string& out) {
  if (out.size() < piece - 1024) return;
  print(out);
  out.clear();
}

void print_rows(const archive::session& state) {
  std::string out;
  out.reserve(piece);
  for (const auto& entry : state.cat.entries) {
    const std::string_view path = state.cat.path_of(entry);
    const std::string_view name = state.cat.name_of(entry);
    if (needs_escaping(path, name))
      archive::append_row_text(out, escaped_path(path), escaped_name(name), entry.data_size, state.decimal_separator);
    else
      archive::append_row_text(out, path, name, entry.data_size, state.decimal_separator);
    out += '\n';
    flush_if_full(out);
  }
  print(out);
}

std::string_view type_of(const archive::catalogue& cat, const archive::entry_type& entry) {
  return archive::type_label_of(archive::extension_of(cat.name_of(entry)));
}

void append_padded(std::string& out, std::string_view text, std::size_t width, bool right_aligned) {
  const std::size_t fill = width > text.size() ? width - text.size() : 0;
  if (right_aligned) out.append(fill, ' ');
  out += text;
  if (!right_aligned) out.append(fill, ' ');
}

// Columns under a header, the name last and whole; sizes in the same form
// under every locale. A total line ends the listing.
void print_long(const archive::catalogue& cat) {
  const std::size_t number_width = std::max<std::size_t>(1, std::to_string(cat.entries.size()).size());
  constexpr std::size_t number_column = 11;  // any 32-bit value
  constexpr std::size_t size_text_width = 10;
  std::size_t type_width = 4;
  for (const auto& entry : cat.entries) type_width = std::max(type_width, type_of(cat, entry).size());

  std::string out;
  out.reserve(piece);
  append_padded(out, "#", number_width, true);
  out += ' ';
  append_padded(out, "offset", number_column, true);
  out += ' ';
  append_padded(out, "size", number_column, true);
  out += "  ";
  append_padded(out, "size text", size_text_width, false);
  out += "  ";
  append_padded(out, "type", type_width, false);
  out += "  name\n";

  std::int64_t total = 0;
  for (std::size_t k = 0; k < cat.entries.size(); ++k) {
    const auto& entry = cat.entries[k];
    total += entry.data_size;
    append_padded(out, std::to_string(k + 1), number_width, true);
    out += ' ';
    append_padded(out, std::to_string(entry.data_offset), number_column, true);
    out += ' ';
    append_padded(out, std::to_string(entry.data_size), number_column, true);
    out += "  ";
    append_padded(out, archive::size_text(entry.data_size, '.'), size_text_width, false);
    out += "  ";
    append_padded(out, type_of(cat, entry), type_width, false);
    out += "  ";
    out += escaped_name(cat.full_name_of(entry));
    out += '\n';
    flush_if_full(out);
  }
  out += std::to_string(cat.entries.size()) + (cat.entries.size() == 1 ? " entry, " : " entries, ") +
         std::to_string(total) + " bytes\n";
  print(out);
}

// A JSON array, one object per entry on a line of its own. Names are UTF-8;
// numbers and size texts do not depend on the locale.
void print_json(const archive::catalogue& cat) {
  std::string out;
  out.reserve(piece);
  out += "[\n";
  for (std::size_t k = 0; k < cat.entries.size(); ++k) {
    const auto& entry = cat.entries[k];
    const nlohmann::ordered_json object = {
        {"number", k + 1},
        {"offset", entry.data_offset},
        {"size", entry.data_size},
        {"size_text", archive::size_text(entry.data_size, '.')},
        {"type", type_of(cat, entry)},
        {"name", archive::shown_text(cat.full_name_of(entry))},
    };
    out += "  ";
    out += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out += k + 1 < cat.entries.size() ? ",\n" : "\n";
    flush_if_full(out);
  }
  out += "]\n";
  print(out);
}

// Full names alone, as `zipinfo -1` and `bsdtar -t` give them: escaped one a
// line, or as they are (but for a NUL) each ended by a NUL.
void print_names(const archive::catalogue& cat, bool null_separated) {
  std::string out;
  out.reserve(piece);
  for (const auto& entry : cat.entries) {
    const std::string name = cat.full_name_of(entry);
    if (null_separated) {
      for (const char c : archive::shown_text(name)) {
        if (c == '\0') out += "\\x00";
        else out += c;
      }
      out += '\0';
    } else {
      out += escaped_name(name);
      out += '\n';
    }
    flush_if_full(out);
  }
  print(out);
}

}  // namespace

int run_list(const list_call& call) {
  console run;
  if (!open_archive(run, call.archive)) return exit_failure;
  if (call.names_only) {
    print_names(run.state.cat, call.null_separated);
  } else if (call.json) {
    print_json(run.state.cat);
  } else if (call.long_form) {
    print_long(run.state.cat);
  } else {
    print_rows(run.state);
  }
  return exit_ok;
}

}  // namespace cli
