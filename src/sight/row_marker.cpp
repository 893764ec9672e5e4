// The per-sector row of the sweep and its length windows.
#include "sight/row_marker.h"

#include <climits>

namespace zyk::sight {

// Without reportFrom, reportFrom_ is INT_MAX, so MarkVisible never reports a pair.
RowMarker::RowMarker(const model::SectorTable& sectors, std::optional<int> reportFrom)
    : sectors_(sectors),
      reportFrom_(reportFrom.value_or(INT_MAX)),
      reporting_(reportFrom.has_value()),
      rejected_(sectors.Count()) {}

void RowMarker::Begin(const model::RejectMatrix& matrix, std::int32_t from) {
  from_ = from;
  sourceWindow_ = sectors_[from].sourceWindow;
  reported_.clear();
  // The row starts from the matrix's current bits, so pairs already cleared there are never
  // cleared or reported again.
  rejected_.Reset(sectors_.Count(), false);
  for (std::int32_t t = 0; t < sectors_.Count(); ++t) {
    if (matrix.IsRejected(from, t)) rejected_.Add(t);
  }
}

bool RowMarker::Passes(std::int32_t to, int length) const {
  return TargetWindowPasses(sectors_[to].targetWindow, length) &&
         SourceWindowPasses(sourceWindow_, length);
}

void RowMarker::Commit(model::RejectMatrix& matrix) const {
  CommitRow(matrix, from_, rejected_.Words());
}

void RowMarker::CommitRow(model::RejectMatrix& matrix, std::int32_t from,
                          const std::uint64_t* rejected) {
  for (std::int32_t t = 0; t < matrix.SectorCount(); ++t) {
    // Only clears bits: a pair still rejected in the row leaves the matrix bit as it is.
    if (!sector_bits::Has(rejected, t)) matrix.ClearRejected(from, t);
  }
}

}  // namespace zyk::sight
