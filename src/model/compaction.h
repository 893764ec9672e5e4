// Joining collinear portal pieces and appending each sector's portals to its walls.
#pragma once

#include "model/sector_table.h"

namespace zyk::model {

struct CompactionOptions {
  // Two pieces are joined only where no other line of the level ends at the
  // point they share, so that no joined portal holds inside it a vertex
  // some other line ends at (such a vertex can be the end of a source line
  // or of a sector touching the opening). Off only for measurements.
  bool keepJunctions = true;
};

// Brings the model into the form the sight search walks: collinear pieces
// of one opening between the same two sectors become one portal, and every
// sector's `walls` list then holds all its lines, walls first, with
// `portals` naming the first portal inside it. Runs once, before the sweep.
void CompactLineLists(SectorTable& sectors);
void CompactLineLists(SectorTable& sectors, const CompactionOptions& options);

}  // namespace zyk::model
