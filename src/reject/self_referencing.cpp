// Finding the space around self-referencing sectors and copying its sight to them.
#include "reject/self_referencing.h"

#include <cstdint>
#include <vector>

#include "base/length_window.h"
#include "model/sector_locator.h"

namespace zyk::reject {

namespace {

using model::SectorLocator;

// Per sector, whether it has no portal of its own but self-referencing lines.
std::vector<char> SelfReferencingSectors(const model::SectorTable& sectors) {
  const std::int32_t n = sectors.Count();
  std::vector<char> isSelf(static_cast<std::size_t>(n), 0);
  for (const model::SelfLine& line : sectors.selfLines) {
    if (line.sector >= 0 && line.sector < n && sectors[line.sector].portals == nullptr &&
        sectors[line.sector].mergedInto == -1) {
      isSelf[line.sector] = 1;
    }
  }
  return isSelf;
}

// Per self-referencing sector, the other sectors its lines lie in, found
// just beside each line on either side.
std::vector<std::vector<std::int32_t>> SectorsAround(const model::SectorTable& sectors,
                                                     const std::vector<char>& isSelf) {
  const std::int32_t n = sectors.Count();
  std::vector<std::vector<std::int32_t>> around(static_cast<std::size_t>(n));
  SectorLocator locator;
  locator.AddSectorLines(sectors);
  for (const model::SelfLine& line : sectors.selfLines) {
    if (line.sector < 0 || line.sector >= n || !isSelf[line.sector]) continue;
    for (bool right : {true, false}) {
      const std::int32_t s = locator.Locate(SectorLocator::Beside(line.p1, line.p2, right));
      if (s < 0 || s == line.sector || isSelf[s]) continue;
      std::vector<std::int32_t>& list = around[line.sector];
      bool known = false;
      for (std::int32_t t : list) known = known || t == s;
      if (!known) list.push_back(s);
    }
  }
  return around;
}

// True when the sweep would have marked the sector's own pair (at path
// length 1) had it had a portal.
bool SeesItself(const model::SectorRecord& self) {
  return !PathEndsAt(self.sourceWindow, 0) && SourceWindowPasses(self.sourceWindow, 1) &&
         TargetWindowPasses(self.targetWindow, 1);
}

}  // namespace

void GiveSelfReferencingSectorsSight(const model::SectorTable& sectors,
                                     model::RejectMatrix& matrix) {
  const std::vector<char> isSelf = SelfReferencingSectors(sectors);
  bool any = false;
  for (char self : isSelf) any = any || self;
  if (!any) return;
  const std::vector<std::vector<std::int32_t>> around = SectorsAround(sectors, isSelf);
  const std::int32_t n = sectors.Count();
  // Rows first, from the rows the sweep made; then the columns, which thus
  // also give two such sectors in one space sight of each other.
  for (std::int32_t x = 0; x < n; ++x) {
    if (!isSelf[x]) continue;
    if (SeesItself(sectors[x])) matrix.ClearRejected(x, x);
    for (std::int32_t y : around[x]) {
      for (std::int32_t t = 0; t < n; ++t) {
        if (!matrix.IsRejected(y, t)) matrix.ClearRejected(x, t);
      }
    }
  }
  for (std::int32_t x = 0; x < n; ++x) {
    if (!isSelf[x]) continue;
    for (std::int32_t y : around[x]) {
      for (std::int32_t f = 0; f < n; ++f) {
        if (!matrix.IsRejected(f, y)) matrix.ClearRejected(f, x);
      }
    }
  }
}

}  // namespace zyk::reject
