// Applying and withdrawing the option files' sight rules around a portal that sight crosses.
#pragma once

#include <cstdint>
#include <vector>

#include "model/map_point.h"
#include "model/sector_table.h"
#include "model/sight_rule.h"

namespace zyk::model {

// Closes the lines of every rule in `rules` whose key is the portal p1->p2:
// each line goes to the head of its sector's list in `blocked`, lineA
// before lineB, in rule order. A side whose line is absent, or is no longer
// a portal of its sector (looked up by its ends now), closes nothing.
// Returns true when at least one rule matched.
bool ApplySightRules(const SectorTable& sectors, const std::vector<SightRule>& rules, MapPoint p1,
                     MapPoint p2, BlockedLines& blocked);

// True when `sector`'s list in `blocked` holds the line p1->p2; a reversed
// line does not count.
inline bool LineIsBlocked(const BlockedLines& blocked, std::int32_t sector, MapPoint p1,
                          MapPoint p2) {
  return !blocked.Empty(sector) && blocked.Holds(sector, p1, p2);
}

// Undoes ApplySightRules for the same rules and portal: removes the head of
// each list a matching rule pushed onto, in rule order. Since activations
// nest, this restores every list exactly.
void WithdrawSightRules(const SectorTable& sectors, const std::vector<SightRule>& rules,
                        MapPoint p1, MapPoint p2, BlockedLines& blocked);

}  // namespace zyk::model
