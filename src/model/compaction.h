// Joining collinear portal pieces and appending each sector's portals to its walls.
#pragma once

#include "model/sector_table.h"

namespace zyk::model {

// Brings the model into the form the sight search walks: collinear pieces
// of one opening between the same two sectors become one portal, and every
// sector's `walls` list then holds all its lines, walls first, with
// `portals` naming the first portal inside it. Runs once, before the sweep.
void CompactLineLists(SectorTable& sectors);

}  // namespace zyk::model
