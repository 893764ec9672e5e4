// Comparing a level's existing REJECT lump with the table zyk computes, and the verdict.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/reject_matrix.h"
#include "reject/witness.h"

namespace zyk::reject {

// Exit status of a check: a level has an unsafe pair, or none has.
inline constexpr int kCheckUnsafeStatus = 2;
inline constexpr int kCheckCleanStatus = 0;

// The figures of one level's check. The existing lump is read as an engine
// reads it: bit k = from * n + to is bit k mod 8 of byte k div 8, and the
// bits of bytes missing from a short lump read as 0 (visible).
struct TableCheck {
  std::int32_t sectors = 0;
  // (n * n + 7) / 8, and the size the lump has.
  std::int64_t expectedBytes = 0;
  std::int64_t actualBytes = 0;
  // Pairs the existing table rejects and zyk's leaves visible: with a
  // witness (unsafe) and without (possibly unsafe).
  std::int64_t unsafe = 0;
  std::int64_t possiblyUnsafe = 0;
  // Pairs the existing table leaves visible and zyk's rejects.
  std::int64_t leftOnTable = 0;
  // Rejected pairs of the n * n, in the existing table and in zyk's.
  std::int64_t existingRejected = 0;
  std::int64_t zykRejected = 0;
  // The witness of every unsafe pair, by `from`, then `to`.
  std::vector<Witness> unsafePairs;

  std::int64_t Pairs() const { return std::int64_t{sectors} * sectors; }
  bool ShortLump() const { return actualBytes < expectedBytes; }
  bool LongLump() const { return actualBytes > expectedBytes; }
  bool Unsafe() const { return unsafe > 0; }
  int ExitStatus() const { return Unsafe() ? kCheckUnsafeStatus : kCheckCleanStatus; }
};

// Checks the existing lump `lump` against zyk's finished table `zyk` (which
// gives n). `witnesses` are the verified witnesses found during the search,
// in any order, duplicates allowed: one counts a pair as unsafe only when
// the existing table rejects it and zyk's table leaves it visible (a pair
// zyk's own options reject is never unsafe, so a table zyk built with the
// same options checks clean).
TableCheck CheckTable(std::span<const std::uint8_t> lump, const model::RejectMatrix& zyk,
                      std::span<const Witness> witnesses);

// The exit status of a run over several levels: unsafe when any level is.
int CheckStatus(std::span<const TableCheck> levels);

// True when the existing lump rejects (from, to) (a bit beyond its end is 0).
bool LumpRejects(std::span<const std::uint8_t> lump, std::int32_t sectors, std::int32_t from,
                 std::int32_t to);

}  // namespace zyk::reject
