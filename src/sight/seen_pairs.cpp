// Recording the sector pairs of sight lines.
#include "sight/seen_pairs.h"

#include <algorithm>

#include "base/sector_set.h"

namespace zyk::sight {

SeenPairs::SeenPairs(std::int32_t sectors, std::size_t words)
    : words_(words),
      bits_(std::make_unique<std::atomic<std::uint64_t>[]>(static_cast<std::size_t>(sectors) *
                                                           words)) {
  for (std::size_t i = 0; i < static_cast<std::size_t>(sectors) * words; ++i) {
    bits_[i].store(0, std::memory_order_relaxed);
  }
}

void SeenPairs::AddLine(std::span<std::int32_t> along) {
  std::sort(along.begin(), along.end());
  const auto end = std::unique(along.begin(), along.end());
  for (auto x = along.begin(); x != end; ++x) {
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
