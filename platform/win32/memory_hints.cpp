#include "platform/memory_hints.h"

namespace platform {

// Windows' heap offers no such hints that pay off here.
void advise_large_block(void*, std::size_t) {}

}  // namespace platform
