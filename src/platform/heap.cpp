// Heap use from the C library's allocator statistics.
#include "platform/heap.h"

#include <malloc.h>

namespace zyk::platform {

std::int64_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

}  // namespace zyk::platform
