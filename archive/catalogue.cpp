#include "archive/catalogue.h"

#include <algorithm>
#include <limits>
#include <new>

#include "archive/file_types.h"

namespace archive {

namespace {
// Offsets are 32 bits: a directory below 2 GiB holds less text than that,
// and a path or name of 255 units is at most 765 bytes of UTF-8.
void place_texts(std::string& texts, entry_type& entry, std::string_view path, std::string_view name) {
  if (texts.size() + path.size() + name.size() > std::numeric_limits<std::uint32_t>::max() ||
      path.size() > std::numeric_limits<std::uint16_t>::max() || name.size() > std::numeric_limits<std::uint16_t>::max())
    throw std::bad_alloc();
  entry.text_at = static_cast<std::uint32_t>(texts.size());
  entry.path_size = static_cast<std::uint16_t>(path.size());
  entry.name_size = static_cast<std::uint16_t>(name.size());
  texts += path;
  texts += name;
}
}  // namespace

entry_type& catalogue::add(const entry_type& numbers, std::string_view path, std::string_view name) {
  entry_type entry = numbers;
  place_texts(texts_, entry, path, name);
  return entries.emplace_back(entry);
}

void catalogue::rename(std::size_t row, std::string_view path, std::string_view name) {
  const std::string copy = std::string(path) + std::string(name);  // either may lie in the block itself
  place_texts(texts_, entries.at(row), std::string_view(copy).substr(0, path.size()),
              std::string_view(copy).substr(path.size()));
}

void catalogue::reserve(std::size_t count, std::size_t text_bytes) {
  entries.reserve(count);
  texts_.reserve(text_bytes);
}

void catalogue::clear() {
  std::vector<entry_type>().swap(entries);
  std::string().swap(texts_);
  replacements_.clear();
}

std::string catalogue::full_name_of(const entry_type& entry) const {
  std::string full(path_and_name_of(entry));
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
