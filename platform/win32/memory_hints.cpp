#include "platform/memory_hints.h"

namespace platform {

// Windows' heap offers no such hints that pay off here.
void advise_large_block(void*, std::size_t) {}
small_block_burst::small_block_burst(std::size_t) {}
small_block_burst::~small_block_burst() = default;

}  // namespace platform
