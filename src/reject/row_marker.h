// Marking the pairs seen from one viewing sector during the sweep.
#pragma once

#include <cstdint>
#include <vector>

#include "model/sector_table.h"
#include "reject/reject_matrix.h"
#include "reject/report_file.h"

namespace zyk::reject {

// Holds one row of the matrix (the pairs seen from one sector) while that
// sector is swept, applying the length windows of MarkVisible, and writes it
// back in one step. Each sweeping thread has its own marker, so the matrix
// and the report are only changed, in sector order, by Commit.
class RowMarker {
 public:
  // `reportDistance` below 2000 collects report lines for pairs cleared at a
  // path length of at least that value.
  RowMarker(const model::SectorTable& sectors, std::int16_t reportDistance);

  // Starts the row of `from` with the bits the matrix holds now.
  void Begin(const RejectMatrix& matrix, std::int32_t from);

  // Clears (from, to) if it is still rejected and the path length passes
  // both length windows; the first clear of a pair is reported when due.
  void MarkVisible(std::int32_t to, int pathLength) {
    std::uint64_t& word = rejected_[static_cast<std::uint32_t>(to) >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (to & 63);
    if (!(word & bit)) return;
    if (!Passes(to, pathLength)) return;
    word &= ~bit;
    if (pathLength >= reportDistance_) reported_.push_back(to);
  }

  bool IsRejected(std::int32_t to) const {
    return (rejected_[static_cast<std::uint32_t>(to) >> 6] >> (to & 63)) & 1u;
  }
  std::int32_t From() const { return from_; }
  // The row's rejected bits: sector t is bit t % 64 of word t / 64; as many
  // words as the sectors need, unused high bits clear.
  const std::uint64_t* RejectedWords() const { return rejected_.data(); }

  // Writes the row into the matrix (counting every newly cleared pair) and
  // the collected report lines into `report` (which may be null).
  void Commit(RejectMatrix& matrix, ReportFile* report);

  // The pairs cleared so far that are due in the report, in clearing order.
  const std::vector<std::int32_t>& Reported() const { return reported_; }
  // What Commit does, for a row taken from a marker of another thread:
  // `rejected` as RejectedWords(), `reported` as Reported().
  static void CommitRow(RejectMatrix& matrix, ReportFile* report, std::int32_t from,
                        const std::uint64_t* rejected, const std::vector<std::int32_t>& reported);

 private:
  bool Passes(std::int32_t to, int length) const;

  const model::SectorTable& sectors_;
  int reportDistance_;
  std::int32_t from_ = -1;
  std::int16_t sourceMin_ = -1;
  std::int16_t sourceMax_ = -1;
  std::vector<std::uint64_t> rejected_;
  std::vector<std::int32_t> reported_;
};

// True when the length `length` lies in the window (lower, upper] of a
// sector's length fields, read as MarkVisible does for the target side.
bool TargetWindowPasses(std::int16_t targetMin, std::int16_t targetMax, int length);
// The same for the source side, where an unset lower end always passes.
bool SourceWindowPasses(std::int16_t sourceMin, std::int16_t sourceMax, int length);

}  // namespace zyk::reject
