// The REJECT table: one bit per ordered sector pair, 1 = rejected (never seen).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zyk::model {

// Bit (from, to) is bit k mod 8 of byte k div 8 with k = from * n + to, the
// least significant bit first: exactly the byte layout of the REJECT lump.
// The count of cleared bits is kept exact by every operation.
class RejectMatrix {
 public:
  // All n * n bits set; unused bits of the last byte stay set too.
  explicit RejectMatrix(std::int32_t sectorCount);

  std::int32_t SectorCount() const { return n_; }

  bool IsRejected(std::int32_t from, std::int32_t to) const {
    const std::uint64_t k = Index(from, to);
    return (bytes_[k >> 3] >> (k & 7)) & 1u;
  }
  // Clears the bit if set and counts it; a clear bit is left alone.
  void ClearRejected(std::int32_t from, std::int32_t to);
  // Sets the bit if clear and uncounts it; a set bit is left alone.
  void SetRejected(std::int32_t from, std::int32_t to);

  // Number of cleared (visible) pairs.
  std::int64_t VisiblePairCount() const { return visible_; }

  // Size of the REJECT lump in bytes: (n * n + 7) div 8.
  std::int64_t LumpSize() const { return static_cast<std::int64_t>(bytes_.size()); }
  // The lump's bytes.
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

  std::uint64_t Index(std::int32_t from, std::int32_t to) const {
    return static_cast<std::uint64_t>(from) * static_cast<std::uint64_t>(n_) +
           static_cast<std::uint64_t>(to);
  }

 private:
  std::int32_t n_;
  std::vector<std::uint8_t> bytes_;
  std::int64_t visible_ = 0;
};

}  // namespace zyk::model
