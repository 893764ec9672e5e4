// Reading by position with one bounds check for every kind of source.
#include "platform/byte_source.h"

#include <cstring>

#include "base/run_end.h"

namespace zyk::platform {

void ByteSource::ReadAt(std::int64_t pos, void* data, std::size_t n, std::string_view what) const {
  const std::int64_t size = Size();
  if (pos < 0 || pos > size || static_cast<std::int64_t>(n) > size - pos) {
    Lines lines;
    lines << "Error: " + std::string(what) + " lies beyond the end of the file " + Name() + ".";
    throw Failure(lines);
  }
  ReadInside(pos, data, n, what);
}

void MemoryBytes::ReadInside(std::int64_t pos, void* data, std::size_t n, std::string_view) const {
  if (n != 0) std::memcpy(data, bytes_.data() + pos, n);
}

}  // namespace zyk::platform
