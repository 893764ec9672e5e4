// Sight witnesses: straight segments, verified exactly, that prove one sector can see another.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/line_grid.h"
#include "model/map_lines.h"
#include "model/map_point.h"
#include "model/sector_locator.h"
#include "sight/sight_evidence.h"

namespace zyk::reject {

using sight::SightEvidence;

// A straight segment from `a`, a point inside sector `from`, to `b`, a point
// inside sector `to` (the same point when from == to), that meets no line
// stopping sight. Points are in fine units (model::kFineScale per map unit).
struct Witness {
  std::int32_t from = -1;
  std::int32_t to = -1;
  model::FinePoint a;
  model::FinePoint b;
};

// Builds witnesses from the search's evidence and verifies them against the
// level's lines as read. Const after construction: any number of threads may
// call Find and Verify at once.
class WitnessFinder {
 public:
  // `lines`: the level's linedefs (model::ReadMapLines); `sectorCount`: the
  // number of sectors of the level.
  WitnessFinder(std::span<const model::MapLine> lines, std::int32_t sectorCount);

  // A verified witness for evidence.from seeing evidence.to, or none when
  // no candidate built from the evidence verifies (the pair is then only
  // possibly visible). A few dozen exact tests at most.
  std::optional<Witness> Find(const SightEvidence& evidence) const;

  // True when w.a lies in sector w.from and w.b in w.to (by
  // model::LineGrid::Locate) and the closed segment w.a-w.b meets no line
  // that stops sight (one-sided lines, two-sided lines without the
  // two-sided flag).
  bool Verify(const Witness& w) const;

  const model::LineGrid& Grid() const { return grid_; }

 private:
  std::optional<Witness> InsideSector(std::int32_t sector) const;
  std::optional<Witness> AcrossSourceLine(const SightEvidence& e) const;
  std::optional<Witness> ThroughWindow(const SightEvidence& e) const;

  std::vector<model::MapLine> lines_;
  model::LineGrid grid_;
  std::int32_t sectorCount_;
  // The lines with sector s on a side: sectorLines_[sectorStart_[s] .. sectorStart_[s + 1]).
  std::vector<std::uint32_t> sectorStart_;
  std::vector<std::uint32_t> sectorLines_;
};

}  // namespace zyk::reject
