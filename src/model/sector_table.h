// The sector records of one level, reached by sector number, with the pool
// their line nodes come from and the map extents.
#pragma once

#include <cstdint>
#include <vector>

#include "base/length_window.h"
#include "model/line_node.h"
#include "model/map_point.h"
#include "model/sight_rule.h"

namespace zyk::model {

// Per-sector lists and settings. Fields keep their meaning for the whole run;
// see the comments for who changes them.
struct SectorRecord {
  // Two-sided lines; node.sector is the sector beyond. After CompactLineLists
  // this points into the tail of `walls`.
  LineNode* portals = nullptr;
  // Lines that stop sight. After CompactLineLists: every line of the sector,
  // walls first, then the portals.
  LineNode* walls = nullptr;
  // -1: stands for itself; otherwise the sector that now stands for this one.
  std::int32_t mergedInto = -1;
  // The path lengths at which sight starting here may mark a pair (BLIND,
  // and the length limit of the run).
  LengthWindow sourceWindow;
  // The path lengths at which sight may mark this sector seen (SAFE).
  LengthWindow targetWindow;
  // Floor height equals ceiling height: a shut door or lift; counts as a door.
  bool isClosed = false;
  // Preprocessing may merge this sector with a neighbour.
  bool mergeable = true;
  // The sweep shows this sector's search step by step (map display only).
  bool trace = false;
  // Number of SECTORS entries this record stands for (8-bit, wraps).
  std::uint8_t groupSize = 1;
  // Rules of the option commands BLOCK and ONE, head first.
  std::vector<SightRule> sightRules;
};

// Map extents, widened by the model builder to take in every line read; the
// rectangle always contains (0, 0).
struct MapExtents {
  std::int32_t minX = 0;
  std::int32_t maxX = 0;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;

  void Include(MapPoint a, MapPoint b);
};

// A line whose two sides both belong to `sector` (a self-referencing line).
struct SelfLine {
  std::int32_t sector;
  MapPoint p1;
  MapPoint p2;
};

// All sector records of the level, indexed 0 .. Count()-1, created once.
class SectorTable {
 public:
  explicit SectorTable(std::int32_t count) : records_(count) {}
  SectorTable(const SectorTable&) = delete;
  SectorTable& operator=(const SectorTable&) = delete;

  std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }
  SectorRecord& operator[](std::int32_t i) { return records_[i]; }
  const SectorRecord& operator[](std::int32_t i) const { return records_[i]; }

  // A fresh node from the pool (p1 = p2 = (0,0), sector -1, next none).
  LineNode* NewLine() { return pool_.New(); }
  void Dispose(LineNode* node) { pool_.Dispose(node); }

  MapExtents extents;
  // Lines with the same sector on both sides, in linedef order; the model
  // builder drops them from the lists but records them here.
  std::vector<SelfLine> selfLines;

 private:
  std::vector<SectorRecord> records_;
  LinePool pool_;
};

inline void MapExtents::Include(MapPoint a, MapPoint b) {
  if (a.x < minX) minX = a.x;
  if (b.x < minX) minX = b.x;
  if (a.y < minY) minY = a.y;
  if (b.y < minY) minY = b.y;
  if (a.x > maxX) maxX = a.x;
  if (b.x > maxX) maxX = b.x;
  if (a.y > maxY) maxY = a.y;
  if (b.y > maxY) maxY = b.y;
}

}  // namespace zyk::model
