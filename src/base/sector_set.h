// Sets of sector numbers as bits in 64-bit words, for the rows and pruning sets of the search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zyk {

// Sector s is bit s % 64 of word s / 64. The free functions work on word
// arrays that the caller owns (the search keeps many sets in one buffer);
// SectorSet owns its words.
namespace sector_bits {

// Words needed for sectors 0 .. count-1.
inline std::size_t WordsFor(std::int32_t count) {
  return (static_cast<std::size_t>(count) + 63) / 64;
}
inline std::size_t WordOf(std::int32_t s) { return static_cast<std::uint32_t>(s) >> 6; }
inline std::uint64_t BitOf(std::int32_t s) { return std::uint64_t{1} << (s & 63); }

inline bool Has(const std::uint64_t* words, std::int32_t s) {
  return (words[WordOf(s)] & BitOf(s)) != 0;
}
// True when sector s is in both a and b.
inline bool InBoth(const std::uint64_t* a, const std::uint64_t* b, std::int32_t s) {
  return (a[WordOf(s)] & b[WordOf(s)] & BitOf(s)) != 0;
}
inline void Add(std::uint64_t* words, std::int32_t s) { words[WordOf(s)] |= BitOf(s); }
inline void Remove(std::uint64_t* words, std::int32_t s) { words[WordOf(s)] &= ~BitOf(s); }

// out := a AND b over `words` words; true when out AND still holds a sector.
inline bool IntersectAndTest(const std::uint64_t* a, const std::uint64_t* b,
                             const std::uint64_t* still, std::uint64_t* out, std::size_t words) {
  std::uint64_t any = 0;
  for (std::size_t i = 0; i < words; ++i) {
    const std::uint64_t w = a[i] & b[i];
    out[i] = w;
    any |= w & still[i];
  }
  return any != 0;
}

// out := a AND b AND c over `words` words; true when out AND still holds a
// sector.
inline bool IntersectAndTest(const std::uint64_t* a, const std::uint64_t* b, const std::uint64_t* c,
                             const std::uint64_t* still, std::uint64_t* out, std::size_t words) {
  std::uint64_t any = 0;
  for (std::size_t i = 0; i < words; ++i) {
    const std::uint64_t w = a[i] & b[i] & c[i];
    out[i] = w;
    any |= w & still[i];
  }
  return any != 0;
}

// True when a AND still holds a sector.
inline bool AnyCommon(const std::uint64_t* a, const std::uint64_t* still, std::size_t words) {
  std::uint64_t any = 0;
  for (std::size_t i = 0; i < words; ++i) any |= a[i] & still[i];
  return any != 0;
}

// Calls visit(s) for every sector s of a AND b, in ascending order, until
// visit returns true; returns whether one did.
template <typename Visit>
bool AnyOfBoth(const std::uint64_t* a, const std::uint64_t* b, std::size_t words, Visit visit) {
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t bits = a[i] & b[i];
    while (bits != 0) {
      const auto s =
          static_cast<std::int32_t>(i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
      bits &= bits - 1;
      if (visit(s)) return true;
    }
  }
  return false;
}

}  // namespace sector_bits

// A set of the sectors 0 .. Count()-1 of one level.
class SectorSet {
 public:
  SectorSet() = default;
  // The empty set of `count` sectors, or the full one when `full`.
  explicit SectorSet(std::int32_t count, bool full = false) { Reset(count, full); }

  // Makes this the empty (or full) set of `count` sectors.
  void Reset(std::int32_t count, bool full) {
    count_ = count;
    words_.assign(sector_bits::WordsFor(count), full ? ~std::uint64_t{0} : 0);
    if (full && count % 64 != 0) words_.back() = (std::uint64_t{1} << (count % 64)) - 1;
  }

  std::int32_t Count() const { return count_; }
  bool Has(std::int32_t s) const { return sector_bits::Has(words_.data(), s); }
  void Add(std::int32_t s) { sector_bits::Add(words_.data(), s); }
  void Remove(std::int32_t s) { sector_bits::Remove(words_.data(), s); }

  // The words, sector_bits::WordsFor(Count()) of them; bits beyond the last
  // sector are clear.
  const std::uint64_t* Words() const { return words_.data(); }
  std::uint64_t* Words() { return words_.data(); }
  std::size_t WordCount() const { return words_.size(); }

 private:
  std::int32_t count_ = 0;
  std::vector<std::uint64_t> words_;
};

}  // namespace zyk
