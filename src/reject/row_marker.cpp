// Length windows and the per-sector row of the sweep.
#include "reject/row_marker.h"

namespace zyk::reject {

bool TargetWindowPasses(std::int16_t tMin, std::int16_t tMax, int length) {
  // -1 marks an unset end. With no upper end, the length passes when the lower end is unset or
  // below it.
  if (tMax == -1) return tMin == -1 || tMin < length;
  if (tMin < tMax) return tMin < length && length <= tMax;
  // Lower end not below upper: the window wraps, e.g. tMin 300 and tMax 100 take 50 or 400 but not
  // 200.
  return length <= tMax || tMin < length;
}

bool SourceWindowPasses(std::int16_t sMin, std::int16_t sMax, int length) {
  // An unset lower end passes whatever the upper; sMin 100 with sMax -1 wraps and takes any length
  // above 100.
  if (sMin == -1) return true;
  if (sMin < sMax) return sMin < length && length <= sMax;
  return length <= sMax || sMin < length;
}

RowMarker::RowMarker(const model::SectorTable& sectors, std::int16_t reportDistance)
    : sectors_(sectors),
      reportDistance_(reportDistance < 2000 ? reportDistance : 1 << 30),
      rejected_((static_cast<std::size_t>(sectors.Count()) + 63) / 64) {}

void RowMarker::Begin(const RejectMatrix& matrix, std::int32_t from) {
  from_ = from;
  sourceMin_ = sectors_[from].minLength;
  sourceMax_ = sectors_[from].maxLength;
  reported_.clear();
  const std::int32_t n = sectors_.Count();
  // Zeroed first because the marker is reused from row to row; only rejected pairs are then set,
  // so high bits stay clear.
  for (auto& w : rejected_) w = 0;
  for (std::int32_t t = 0; t < n; ++t) {
    if (matrix.IsRejected(from, t)) rejected_[t >> 6] |= std::uint64_t{1} << (t & 63);
  }
}

bool RowMarker::Passes(std::int32_t to, int length) const {
  const model::SectorRecord& target = sectors_[to];
  return TargetWindowPasses(target.targetMinLength, target.targetMaxLength, length) &&
         SourceWindowPasses(sourceMin_, sourceMax_, length);
}

void RowMarker::Commit(RejectMatrix& matrix, ReportFile* report) {
  CommitRow(matrix, report, from_, rejected_.data(), reported_);
  reported_.clear();
}

void RowMarker::CommitRow(RejectMatrix& matrix, ReportFile* report, std::int32_t from,
                          const std::uint64_t* rejected, const std::vector<std::int32_t>& reported) {
  const std::int32_t n = matrix.SectorCount();
  // Only clearing is written back, so a pair the matrix already shows as visible stays visible.
  for (std::int32_t t = 0; t < n; ++t) {
    if (!((rejected[static_cast<std::uint32_t>(t) >> 6] >> (t & 63)) & 1u)) {
      matrix.ClearRejected(from, t);
    }
  }
  if (report != nullptr) {
    for (std::int32_t t : reported) report->WritePair(from, t);
  }
}

}  // namespace zyk::reject
