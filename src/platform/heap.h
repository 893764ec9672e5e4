// The heap figure shown for traced sectors.
#pragma once

#include <cstdint>

namespace zyk::platform {

// Bytes of heap memory the process is using now. Linux has no meaningful
// "free heap" figure for one process, so trace mode shows the heap in use.
std::int64_t HeapBytesInUse();

}  // namespace zyk::platform
