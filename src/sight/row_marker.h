// Marking the pairs seen from one viewing sector during the sweep.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/length_window.h"
#include "base/sector_set.h"
#include "model/reject_matrix.h"
#include "model/sector_table.h"

namespace zyk::sight {

// Holds one row of the matrix (the pairs seen from one sector) while that
// sector is swept, applying the length windows of MarkVisible, and writes it
// back in one step. Each sweeping thread has its own marker, so the matrix
// is only changed, in sector order, by Commit.
class RowMarker {
 public:
  // With `reportFrom`, collects the pairs first cleared at a path length of
  // at least that value.
  RowMarker(const model::SectorTable& sectors, std::optional<int> reportFrom);

  // Starts the row of `from` with the bits the matrix holds now.
  void Begin(const model::RejectMatrix& matrix, std::int32_t from);

  // Clears (from, to) if it is still rejected and the path length passes
  // both length windows; the first clear of a pair is reported when due.
  void MarkVisible(std::int32_t to, int pathLength) {
    if (!rejected_.Has(to)) return;
    if (!Passes(to, pathLength)) return;
    rejected_.Remove(to);
    if (pathLength >= reportFrom_) reported_.push_back(to);
  }

  bool IsRejected(std::int32_t to) const { return rejected_.Has(to); }
  std::int32_t From() const { return from_; }
  // The row's rejected sectors.
  const std::uint64_t* RejectedWords() const { return rejected_.Words(); }

  // Writes the row into the matrix, counting every newly cleared pair.
  void Commit(model::RejectMatrix& matrix) const;

  // The pairs cleared so far that are due in the report, in clearing order.
  const std::vector<std::int32_t>& Reported() const { return reported_; }
  // True when pairs are collected for a report.
  bool Reporting() const { return reporting_; }
  // What Commit does, for a row taken from a marker of another thread:
  // `rejected` as RejectedWords().
  static void CommitRow(model::RejectMatrix& matrix, std::int32_t from,
                        const std::uint64_t* rejected);

 private:
  bool Passes(std::int32_t to, int length) const;

  const model::SectorTable& sectors_;
  int reportFrom_;
  bool reporting_;
  std::int32_t from_ = -1;
  LengthWindow sourceWindow_;
  SectorSet rejected_;
  std::vector<std::int32_t> reported_;
};

}  // namespace zyk::sight
