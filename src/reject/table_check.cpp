// Counting the pairs on which the existing REJECT lump and zyk's table differ.
#include "reject/table_check.h"

#include <algorithm>
#include <bit>

namespace zyk::reject {

namespace {

// Mask of the bits of byte `i` that belong to the n * n pairs.
std::uint8_t UsedBits(std::int64_t i, std::int64_t pairs) {
  // Counts the pair bits that fall in byte i or later; for every i below expectedBytes this is at
  // least 1, so only the last byte can get a partial mask. Example: n = 3 gives 9 pairs in 2
  // bytes, and byte 1 gets left = 1, mask 0x01.
  const std::int64_t left = pairs - i * 8;
  return left >= 8 ? 0xFF : static_cast<std::uint8_t>((1u << left) - 1);
}

void CountBytes(std::span<const std::uint8_t> lump, const model::RejectMatrix& zyk,
                TableCheck& check) {
  const std::span<const std::uint8_t> ours = zyk.Bytes();
  std::int64_t disputed = 0;
  // Loops over the expected bytes only, so bytes past the end of a long lump are ignored, while
  // bytes missing from a short lump read as 0, which means visible.
  for (std::int64_t i = 0; i < check.expectedBytes; ++i) {
    const std::uint8_t used = UsedBits(i, check.Pairs());
    const std::uint8_t existing = static_cast<std::uint8_t>(
        (i < check.actualBytes ? lump[static_cast<std::size_t>(i)] : 0) & used);
    const std::uint8_t computed =
        static_cast<std::uint8_t>(ours[static_cast<std::size_t>(i)] & used);
    check.existingRejected += std::popcount(existing);
    check.zykRejected += std::popcount(computed);
    // Counts every pair the lump rejects and zyk leaves visible, whether or not a witness backs
    // it; CheckTable later takes out the witnessed ones.
    disputed += std::popcount(static_cast<std::uint8_t>(existing & ~computed));
    check.leftOnTable += std::popcount(static_cast<std::uint8_t>(computed & ~existing));
  }
  check.possiblyUnsafe = disputed;
}

}  // namespace

bool LumpRejects(std::span<const std::uint8_t> lump, std::int32_t sectors, std::int32_t from,
                 std::int32_t to) {
  // Computes k in 64 bits so that from * n + to cannot overflow. Example: n = 3, from 1, to 2
  // gives k = 5, which is bit 5 of byte 0.
  const std::uint64_t k = static_cast<std::uint64_t>(from) * static_cast<std::uint64_t>(sectors) +
                          static_cast<std::uint64_t>(to);
  return (k >> 3) < lump.size() && ((lump[k >> 3] >> (k & 7)) & 1u);
}

TableCheck CheckTable(std::span<const std::uint8_t> lump, const model::RejectMatrix& zyk,
                      std::span<const Witness> witnesses) {
  TableCheck check;
  check.sectors = zyk.SectorCount();
  check.expectedBytes = zyk.LumpSize();
  check.actualBytes = static_cast<std::int64_t>(lump.size());
  CountBytes(lump, zyk, check);
  const std::int32_t n = check.sectors;
  for (const Witness& w : witnesses) {
    // Skips witnesses whose sectors are out of range for this table.
    if (w.from < 0 || w.from >= n || w.to < 0 || w.to >= n) continue;
    if (LumpRejects(lump, n, w.from, w.to) && !zyk.IsRejected(w.from, w.to)) {
      check.unsafePairs.push_back(w);
    }
  }
  auto order = [](const Witness& x, const Witness& y) {
    return x.from != y.from ? x.from < y.from : x.to < y.to;
  };
  auto same = [](const Witness& x, const Witness& y) { return x.from == y.from && x.to == y.to; };
  // Sorting and then removing duplicates leaves one witness per pair, the earliest given, so a
  // pair found twice still counts once.
  std::stable_sort(check.unsafePairs.begin(), check.unsafePairs.end(), order);
  check.unsafePairs.erase(std::unique(check.unsafePairs.begin(), check.unsafePairs.end(), same),
                          check.unsafePairs.end());
  check.unsafe = static_cast<std::int64_t>(check.unsafePairs.size());
  // Leaves only the disputed pairs that have no verified witness.
  check.possiblyUnsafe -= check.unsafe;
  return check;
}

// Any unsafe level makes the whole run unsafe; an empty span is clean.
int CheckStatus(std::span<const TableCheck> levels) {
  for (const TableCheck& level : levels) {
    if (level.Unsafe()) return kCheckUnsafeStatus;
  }
  return kCheckCleanStatus;
}

}  // namespace zyk::reject
