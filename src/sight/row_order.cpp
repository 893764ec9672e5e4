// Spreading the rows of a sweep over each run of sectors.
#include "sight/row_order.h"

#include <bit>

namespace zyk::sight {

namespace {

constexpr int kRunBits = std::countr_zero(static_cast<std::uint32_t>(kRowRun));
static_assert(std::has_single_bit(static_cast<std::uint32_t>(kRowRun)));

// i with its kRunBits low bits in reverse order.
std::int32_t Reversed(std::int32_t i) {
  std::int32_t r = 0;
  for (int bit = 0; bit < kRunBits; ++bit) {
    if ((i >> bit) & 1) r |= 1 << (kRunBits - 1 - bit);
  }
  return r;
}

}  // namespace

std::vector<std::int32_t> RowOrder(std::int32_t sectors) {
  std::vector<std::int32_t> order;
  order.reserve(static_cast<std::size_t>(sectors < 0 ? 0 : sectors));
  for (std::int32_t base = 0; base < sectors; base += kRowRun) {
    for (std::int32_t i = 0; i < kRowRun; ++i) {
      const std::int32_t s = base + Reversed(i);
      if (s < sectors) order.push_back(s);
    }
  }
  return order;
}

}  // namespace zyk::sight
