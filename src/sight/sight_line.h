// Straight sight lines walked exactly through the model: every sector such a line passes
// through sees every other one on it.
#pragma once

#include <cstdint>
#include <vector>

#include "model/map_point.h"
#include "model/sector_table.h"
#include "sight/line_table.h"

namespace zyk::sight {

// A straight line through the point u, in eighths of map units, with the
// direction d (each component at most 2^17): small enough that every test
// of a map point against it is exact in 64 bits, and every comparison of
// two places along it in 128.
struct ScaledLine {
  std::int64_t ux = 0, uy = 0, dx = 0, dy = 0;
};

// A line of sight through the window whose extreme lines are nearLeft->farRight
// and nearRight->farLeft: it runs between them, towards the far points.
// False when no such line can be built with small enough numbers.
bool LineThroughWindow(model::MapPoint nearLeft, model::MapPoint nearRight, model::MapPoint farLeft,
                       model::MapPoint farRight, ScaledLine& line);

// True when every portal s->t (ends p1, p2) has its twin t->s (ends p2, p1):
// sight may then cross every portal both ways, so the sectors on a line of
// sight see each other whichever way round. Lines closed one way only by
// the option files leave a portal without its twin.
bool PortalsComeInTwins(const model::SectorTable& sectors);

// Walks `line` through the sectors of `lines` from where it crosses the
// portal p1->p2 of `from` (which leads into `into`), both ways: forwards
// into `into` and on, backwards through `from` and on, each way until it
// meets a wall, touches a line's end, runs along a line, or meets two lines
// at once. Every
// sector it passes through on the way (forwards first, then backwards,
// repeats kept) is appended to `out`: the open segment between the two
// places it stops at meets no wall and crosses each portal between its
// ends, so each of these sectors sees every other. False, with `out` as it
// was, when the line does not cross p1->p2 between its ends from the
// right of p1->p2 (from) to its left (into).
bool SectorsAlongLine(const LineTable& lines, std::int32_t from, std::int32_t into,
                      model::MapPoint p1, model::MapPoint p2, const ScaledLine& line,
                      std::vector<std::int32_t>& out);

}  // namespace zyk::sight
