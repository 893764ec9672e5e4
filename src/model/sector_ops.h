// Operations on the sector lists: merging sectors, removing and finding lines.
#pragma once

#include <cstdint>

#include "model/sector_table.h"

namespace zyk::model {

// Folds sector `from` into sector `into`: from's walls are appended to
// into's, the portals between the two are dropped, every neighbour's twin
// portal is retargeted to `into`, and from's remaining portals are appended
// to into's. A missing twin ends the run with internal error 1. Merging a
// sector into itself is ignored.
void MergeSector(SectorTable& sectors, std::int32_t from, std::int32_t into);

// Removes (and disposes of) the first node of the list running from p1 to
// p2; a reversed line does not match. Returns the new head.
LineNode* RemoveLine(SectorTable& sectors, LineNode* head, MapPoint p1, MapPoint p2);

// The first node of the list running from p1 to p2, or null.
LineNode* FindLine(LineNode* head, MapPoint p1, MapPoint p2);

}  // namespace zyk::model
