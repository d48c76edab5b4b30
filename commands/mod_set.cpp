/*
 * Reads and writes the mod set text format and gives the mod set commands their checks.
 * parse_mod_set splits text into lines and tab-separated fields and stops at the first bad line,
 * reporting its number. mod_set_text writes lines back out after the header. rows_named finds rows
 * by full name, original_of hashes an entry's data from the open archive, and drift_text words a
 * mismatch between the two.
 */
#include "commands/mod_set.h"

#include <algorithm>
#include <charconv>

#include "archive/content_hash.h"
#include "commands/counted_text.h"

namespace commands {

namespace {

constexpr std::string_view header =
    "# Qel Stowix mod set: one replacement per line, fields separated by tabs:\n"
    "# the entry's full name, the replacement file (relative to this file's folder),\n"
    "# and the entry's length and XXH3-128 hash when the set was made.\n";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only lower-case hex passes, so a hash written in capitals is rejected as malformed rather than
// compared.
bool is_hash(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Each tab starts a new field: "a\t\tb" gives three fields with an empty middle one, and a line
// without tabs gives one field.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

std::variant<std::vector<mod_set_line>, mod_set_error> parse_mod_set(std::string_view text) {
  // Drops the byte-order mark the format allows, and only at the very start of the text.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<mod_set_line> lines;
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank and whitespace-only lines are skipped. The emptiness test comes first, so front() is
    // never read on an empty line. A "#" makes a comment only in the first column.
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;

    const auto fields = fields_of(line);
    if (fields.size() != 4)
      return mod_set_error{number, "4 fields separated by tabs were expected, " + std::to_string(fields.size()) + " found"};
    mod_set_line parsed{std::string(fields[0]), std::string(fields[1]), 0, std::string(fields[3]), number};
    if (parsed.entry.empty()) return mod_set_error{number, "the entry's name is empty"};
    if (parsed.file.empty()) return mod_set_error{number, "the replacement file is empty"};
    const auto length = fields[2];
    // from_chars accepts a leading minus for this signed type, hence the range test. The stop test
    // rejects trailing text, so "200" gives 200 while "12x" fails. The upper bound is the largest
    // 32-bit signed value.
    const auto [stop, error] = std::from_chars(length.data(), length.data() + length.size(), parsed.original_length);
    if (error != std::errc() || stop != length.data() + length.size() || parsed.original_length < 0 ||
        parsed.original_length > 0x7FFFFFFF)
      return mod_set_error{number, "the original length is not a number of bytes: " + std::string(length)};
    if (!is_hash(parsed.original_hash))
      return mod_set_error{number, "the original hash is not 32 hex digits: " + parsed.original_hash};
    lines.push_back(std::move(parsed));
  }
  return lines;
}

std::string mod_set_text(const std::vector<mod_set_line>& lines) {
  std::string text(header);
  for (const mod_set_line& line : lines)
    text += line.entry + '\t' + line.file + '\t' + std::to_string(line.original_length) + '\t' + line.original_hash + '\n';
  return text;
}

// The cast to unsigned char keeps bytes of 0x80 and above from reading as negative, so UTF-8 text
// passes while control bytes and DEL are rejected.
bool fits_a_field(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::vector<std::size_t> rows_named(const archive::catalogue& cat, std::string_view name) {
  std::vector<std::size_t> exact;
  std::vector<std::size_t> folded;
  for (std::size_t row = 0; row < cat.entries.size(); ++row) {
    const archive::entry_type& entry = cat.entries[row];
    // Comparing lengths first avoids building the full name for most entries.
    if (std::size_t{entry.path_size} + entry.name_size != name.size()) continue;
    const std::string full = cat.full_name_of(entry);
    if (full == name) {
      exact.push_back(row);
    } else if (std::equal(full.begin(), full.end(), name.begin(), name.end(),
                          [](char a, char b) { return ascii_lower(a) == ascii_lower(b); })) {
      folded.push_back(row);
    }
  }
  // With both "Sound/Hit.wav" and "sound/hit.wav" in the archive, the name "sound/hit.wav" gives
  // only the second row; with only the first present, it gives that one. Several case-folded rows
  // may come back together.
  return exact.empty() ? folded : exact;
}

std::optional<entry_original> original_of(platform::files& fs, platform::file_handle archive_file,
                                          const archive::entry_type& entry) {
  // A negative data_size is hashed and recorded as zero bytes.
  const std::int64_t length = std::max<std::int32_t>(entry.data_size, 0);
  auto hash = archive::content_hash(fs, archive_file, entry.data_offset, length);
  if (!hash) return std::nullopt;
  return entry_original{length, std::move(*hash)};
}

std::string drift_text(std::string_view entry, std::int64_t then_length, std::int64_t now_length) {
  std::string text(entry);
  text += ": changed in the archive since the set was made (";
  // Equal lengths mean only the contents differ, giving e.g. "200 bytes then and now, other
  // contents".
  text += then_length == now_length ? counted(then_length, "byte", "bytes") + " then and now, other contents"
                                    : counted(then_length, "byte", "bytes") + " then, " + std::to_string(now_length) + " now";
  return text + ")";
}

}  // namespace commands
