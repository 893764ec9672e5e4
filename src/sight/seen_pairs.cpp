// Recording the sector pairs of sight lines.
#include "sight/seen_pairs.h"

#include <algorithm>

#include "base/sector_set.h"

namespace zyk::sight {

namespace {

template <typename T>
std::unique_ptr<std::atomic<T>[]> Zeroed(std::size_t count) {
  auto values = std::make_unique<std::atomic<T>[]>(count);
  for (std::size_t i = 0; i < count; ++i) values[i].store(T{}, std::memory_order_relaxed);
  return values;
}

}  // namespace

SeenPairs::SeenPairs(std::int32_t sectors, std::size_t words)
    : words_(words),
      bits_(Zeroed<std::uint64_t>(static_cast<std::size_t>(sectors) * words)),
      finished_(Zeroed<bool>(static_cast<std::size_t>(sectors))) {}

void SeenPairs::AddLine(std::span<std::int32_t> along) {
  std::sort(along.begin(), along.end());
  const auto end = std::unique(along.begin(), along.end());
  for (auto x = along.begin(); x != end; ++x) {
    if (finished_[static_cast<std::size_t>(*x)].load(std::memory_order_relaxed)) continue;
    std::atomic<std::uint64_t>* row = &bits_[static_cast<std::size_t>(*x) * words_];
    for (auto y = along.begin(); y != end; ++y) {
      std::atomic<std::uint64_t>& word = row[sector_bits::WordOf(*y)];
      const std::uint64_t bit = sector_bits::BitOf(*y);
      // Most pairs of a line are known already; reading first spares the
      // threads writing the same cache line.
      if ((word.load(std::memory_order_relaxed) & bit) == 0) {
        word.fetch_or(bit, std::memory_order_relaxed);
      }
    }
  }
}

}  // namespace zyk::sight
