// The REJECT table's bits and the count of visible pairs.
#include "model/reject_matrix.h"

namespace zyk::model {

// Every bit starts rejected, so visible_ = 0 is exact. For n = 3 there are 9 bits in 2 bytes, and
// the 7 spare bits stay set.
RejectMatrix::RejectMatrix(std::int32_t sectorCount)
    : n_(sectorCount),
      bytes_(
          (static_cast<std::uint64_t>(sectorCount) * static_cast<std::uint64_t>(sectorCount) + 7) /
              8,
          0xFF) {}

void RejectMatrix::ClearRejected(std::int32_t from, std::int32_t to) {
  const std::uint64_t k = Index(from, to);
  const std::uint8_t mask = static_cast<std::uint8_t>(1u << (k & 7));
  std::uint8_t& byte = bytes_[k >> 3];
  // Clearing only a set bit keeps visible_ exact when the same pair is cleared twice.
  if (byte & mask) {
    byte = static_cast<std::uint8_t>(byte & ~mask);
    ++visible_;
  }
}

void RejectMatrix::SetRejected(std::int32_t from, std::int32_t to) {
  const std::uint64_t k = Index(from, to);
  const std::uint8_t mask = static_cast<std::uint8_t>(1u << (k & 7));
  std::uint8_t& byte = bytes_[k >> 3];
  // Setting only a clear bit keeps visible_ exact when the same pair is set twice.
  if (!(byte & mask)) {
    byte = static_cast<std::uint8_t>(byte | mask);
    --visible_;
  }
}

}  // namespace zyk::model
