#include "archive/catalogue.h"

#include <algorithm>
#include <limits>
#include <new>

#include "archive/file_types.h"

namespace archive {

namespace {
constexpr std::size_t most_known_paths = 1 << 16;

// A path or name of 255 units is at most 765 bytes of UTF-8.
std::uint16_t text_size(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint16_t>::max()) throw std::bad_alloc();
  return static_cast<std::uint16_t>(text.size());
}
}  // namespace

// Offsets are 32 bits: a directory below 2 GiB holds less text than that.
std::uint32_t catalogue::text_of(std::string_view text) {
  if (texts_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  const auto at = static_cast<std::uint32_t>(texts_.size());
  texts_ += text;
  return at;
}

std::uint32_t catalogue::path_text_of(std::string_view path) {
  if (const auto known = known_paths_.find(path); known != known_paths_.end()) return known->second;
  const std::uint32_t at = text_of(path);
  if (known_paths_.size() < most_known_paths) known_paths_.emplace(path, at);
  return at;
}

entry_type& catalogue::add(const entry_type& numbers, std::string_view path, std::string_view name) {
  entry_type entry = numbers;
  entry.path_size = text_size(path);
  entry.name_size = text_size(name);
  entry.path_at = path_text_of(path);
  entry.name_at = text_of(name);
  return entries.emplace_back(entry);
}

void catalogue::rename(std::size_t row, std::string_view path, std::string_view name) {
  entry_type& entry = entries.at(row);
  const std::string new_path(path), new_name(name);  // either may lie in the block itself
  entry.path_size = text_size(new_path);
  entry.name_size = text_size(new_name);
  entry.path_at = text_of(new_path);
  entry.name_at = text_of(new_name);
}

void catalogue::reserve(std::size_t count, std::size_t text_bytes) {
  entries.reserve(count);
  texts_.reserve(text_bytes);
}

void catalogue::clear() {
  std::vector<entry_type>().swap(entries);
  std::string().swap(texts_);
  end_adding();
  replacements_.clear();
}

std::string catalogue::full_name_of(const entry_type& entry) const {
  std::string full(path_of(entry));
  full += name_of(entry);
  std::replace(full.begin(), full.end(), '\\', '/');
  return full;
}

const std::string& catalogue::replacement_of(std::size_t row) const {
  static const std::string none;
  const auto found = replacements_.find(row);
  return found == replacements_.end() ? none : found->second;
}

namespace {
// Appends value / unit with two decimals, rounded to nearest, in exact integer arithmetic.
void append_fixed_two(std::string& out, std::int64_t value, std::int64_t unit, char separator) {
  const std::int64_t hundredths = (value * 100 + unit / 2) / unit;
  out += std::to_string(hundredths / 100);
  out += separator;
  out += static_cast<char>('0' + hundredths % 100 / 10);
  out += static_cast<char>('0' + hundredths % 10);
}

void append_size_text(std::string& out, std::int32_t data_size, char decimal_separator) {
  constexpr std::int64_t kib = 1024;
  constexpr std::int64_t mib = 1024 * 1024;
  if (data_size <= kib) {
    out += std::to_string(data_size);
    out += " Bytes";
  } else if (data_size <= mib) {
    append_fixed_two(out, data_size, kib, decimal_separator);
    out += " KB";
  } else {
    append_fixed_two(out, data_size, mib, decimal_separator);
    out += " MB";
  }
}
}  // namespace

std::string size_text(std::int32_t data_size, char decimal_separator) {
  std::string text;
  append_size_text(text, data_size, decimal_separator);
  return text;
}

void append_row_text(std::string& out, std::string_view path, std::string_view name, std::int32_t data_size,
                     char decimal_separator, std::string_view marker) {
  out += marker;
  out += '|';
  out += path;
  out += '|';
  out += name;
  out += '|';
  append_size_text(out, data_size, decimal_separator);
  out += '|';
  out += type_label_of(extension_of(name));
}

std::string row_text(std::string_view path, std::string_view name, std::int32_t data_size, char decimal_separator,
                     std::string_view marker) {
  std::string row;
  append_row_text(row, path, name, data_size, decimal_separator, marker);
  return row;
}

}  // namespace archive
