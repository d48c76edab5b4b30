/*
 * Hashes a byte range of an open file with 128-bit XXH3 through a streaming state: it seeks to the
 * offset, feeds the range through one buffer in pieces of at most copy_block_size, and prints the
 * digest as lower-case hex. A failed seek, a failed state setup or a read that ends early gives
 * nullopt.
 */
#include "archive/content_hash.h"

#include <algorithm>
#include <cstdio>
#include <memory>

// The hash is compiled in: no library to ship beside the programs.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "archive/pak_format.h"

namespace archive {

namespace {

// Lets unique_ptr free the hash state with the library's own call, so each early return releases
// it.
struct state_deleter {
  void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

}  // namespace

std::optional<std::string> content_hash(platform::files& fs, platform::file_handle file, std::int64_t offset,
                                        std::int64_t length) {
  if (length < 0 || fs.seek(file, offset, platform::seek_from::start) != offset) return std::nullopt;
  const std::unique_ptr<XXH3_state_t, state_deleter> state(XXH3_createState());
  if (!state || XXH3_128bits_reset(state.get()) != XXH_OK) return std::nullopt;
  const std::int64_t piece = std::min<std::int64_t>(length, copy_block_size);
  // The max with 1 keeps the buffer non-empty when length is 0. The loop then never runs, and the
  // result is the digest of empty input.
  const auto buffer = std::make_unique<unsigned char[]>(static_cast<std::size_t>(std::max<std::int64_t>(piece, 1)));
  for (std::int64_t left = length; left > 0;) {
    const std::int64_t got = fs.read(file, buffer.get(), std::min(left, piece));
    if (got <= 0) return std::nullopt;
    XXH3_128bits_update(state.get(), buffer.get(), static_cast<std::size_t>(got));
    left -= got;
  }
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state.get()));
  std::string text;
  // The canonical form holds 16 bytes in a fixed byte order, so the 32 digits are the same on
  // every machine.
  for (const unsigned char byte : canonical.digest) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    text += hex;
  }
  return text;
}

}  // namespace archive
