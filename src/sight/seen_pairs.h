// Sector pairs that a straight line of sight is known to join, shared by the sweeping threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace zyk::sight {

// One row of bits per sector, laid out as sector_bits lays out a set: bit y
// of row x is set once a straight line of sight through the model is known
// to pass through both x and y. Any number of threads may add lines and
// read rows at once; a reader may miss bits added meanwhile, never sees a
// bit that no line set.
class SeenPairs {
 public:
  // For sectors 0 .. sectors-1, with `words` 64-bit words per row.
  SeenPairs(std::int32_t sectors, std::size_t words);

  // Records that every sector of `along` sees every other one (and itself),
  // in the rows not finished yet. Sorts `along` and drops its repeats.
  void AddLine(std::span<std::int32_t> along);
  // Tells that row `from` is finished: nothing needs its bits any more.
  void RowFinished(std::int32_t from) {
    finished_[static_cast<std::size_t>(from)].store(true, std::memory_order_relaxed);
  }

  // Word i of row `from`.
  std::uint64_t Word(std::int32_t from, std::size_t i) const {
    return bits_[static_cast<std::size_t>(from) * words_ + i].load(std::memory_order_relaxed);
  }

 private:
  std::size_t words_;
  std::unique_ptr<std::atomic<std::uint64_t>[]> bits_;
  std::unique_ptr<std::atomic<bool>[]> finished_;
};

}  // namespace zyk::sight
