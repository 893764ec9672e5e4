// Post-processing: merged sectors receive their representative's row and column.
#include "reject/postprocess.h"

namespace zyk::reject {

using model::RejectMatrix;

namespace {

// Clears in row `into` every pair that is visible in row `from`. The source
// row is read sequentially from the lump bytes, a byte position and a bit
// position advancing together; a byte of eight rejected pairs that lies
// wholly inside the row is passed over at once.
void CopyRow(RejectMatrix& matrix, std::int32_t from, std::int32_t into) {
  const std::int32_t n = matrix.SectorCount();
  const std::span<const std::uint8_t> bytes = matrix.Bytes();
  const std::uint64_t start = matrix.Index(from, 0);
  std::uint64_t byte = start >> 3;
  unsigned bit = static_cast<unsigned>(start & 7);
  std::int32_t j = 0;
  while (j < n) {
    if (bit == 0 && n - j >= 8 && bytes[byte] == 0xFF) {
      j += 8;
      ++byte;
      continue;
    }
    // Clearing (into, j) never touches a bit of row `from`, so the byte
    // read here stays valid for the rest of it.
    if (((bytes[byte] >> bit) & 1u) == 0) matrix.ClearRejected(into, j);
    ++j;
    if (++bit == 8) {
      bit = 0;
      ++byte;
    }
  }
}

// Clears in column `into` every pair that is visible in column `from`.
void CopyColumn(RejectMatrix& matrix, std::int32_t from, std::int32_t into) {
  const std::int32_t n = matrix.SectorCount();
  for (std::int32_t j = 0; j < n; ++j) {
    if (!matrix.IsRejected(j, from)) matrix.ClearRejected(j, into);
  }
}

// Gives sector a the row and column of the sector it was merged into, after
// first completing that sector's own when it is merged too (chains left by
// option-file merges). `depth` bounds the walk so that a cycle of merges
// ends instead of recursing for ever.
void CopyFromRepresentative(const model::SectorTable& sectors, RejectMatrix& matrix, std::int32_t a,
                            std::int32_t depth) {
  const std::int32_t r = sectors[a].mergedInto;
  if (r < 0 || r == a || depth >= sectors.Count()) return;
  CopyFromRepresentative(sectors, matrix, r, depth + 1);
  CopyRow(matrix, r, a);
  CopyColumn(matrix, r, a);
}

}  // namespace

bool PostProcess(const model::SectorTable& sectors, RejectMatrix& matrix,
                 const std::function<bool()>& progress) {
  for (std::int32_t i = 0; i < sectors.Count(); ++i) {
    if (i % 50 == 0 && !progress()) return false;
    CopyFromRepresentative(sectors, matrix, i, 0);
  }
  return true;
}

}  // namespace zyk::reject
