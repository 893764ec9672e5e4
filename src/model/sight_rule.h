// Option-file rules that close two lines while sight passes a third, and the
// per-search lists of lines they close.
#pragma once

#include <cstdint>
#include <vector>

#include "model/map_point.h"

namespace zyk::model {

class SectorTable;

// One end of a rule: a portal line of `sector` (from p1 to p2) that the rule
// closes. The line is kept by its end points, never by node, so merging or a
// later command can never leave a rule pointing at a removed node; the
// portal is looked up when the rule fires. `present` is false when the
// command found no such portal: that side then closes nothing.
struct RuleLine {
  bool present = false;
  MapPoint p1;
  MapPoint p2;
  std::int32_t sector = -1;
};

// A rule of a sector's `sightRules`: while sight passes the sector's portal
// from keyP1 to keyP2, lineA and lineB are closed.
struct SightRule {
  RuleLine lineA;
  RuleLine lineB;
  MapPoint keyP1;
  MapPoint keyP2;
};

// The lines closed by active rules, one list per sector (`blockedLines`).
// Held by each search, never shared between threads.
// Every list is empty between source lines.
class BlockedLines {
 public:
  explicit BlockedLines(std::int32_t sectorCount) : lists_(sectorCount) {}

  void Push(std::int32_t sector, MapPoint p1, MapPoint p2) { lists_[sector].push_back({p1, p2}); }
  // Removes the newest line of the sector's list (the head).
  void PopHead(std::int32_t sector) { lists_[sector].pop_back(); }
  bool Empty(std::int32_t sector) const { return lists_[sector].empty(); }
  // True when the list holds a line from p1 to p2 (a reversed line does not count).
  bool Holds(std::int32_t sector, MapPoint p1, MapPoint p2) const {
    for (const Ends& e : lists_[sector]) {
      if (PointsEqual(e.p1, p1) && PointsEqual(e.p2, p2)) return true;
    }
    return false;
  }

 private:
  struct Ends {
    MapPoint p1;
    MapPoint p2;
  };
  std::vector<std::vector<Ends>> lists_;
};

}  // namespace zyk::model
