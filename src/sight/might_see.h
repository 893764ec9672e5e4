// For every portal, a conservative set of the sectors that sight crossing it could reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/line_node.h"
#include "model/sector_table.h"

namespace zyk::sight {

// A portal Q (a line of sector T leading into sector U) is crossed by a
// straight line of sight from T's side into U; the set of Q holds every
// sector that such a line could enter afterwards, U included. It is found
// by a flood from U through the portals R that pass two necessary tests
// against Q: R has an end on or beyond Q's line, and Q has an end on or
// behind R's line. Both tests include the line itself, so sight that only
// grazes a line is kept. A sector that a line of sight crossing the
// portals Q1, ..., Qk in turn reaches lies in the set of every Qi, so the
// search can leave a path alone once the intersection of these sets holds
// no sector that is still rejected.
//
// Portals are numbered sector by sector in list order (the `portals` list
// of each sector, after the compaction of the line lists).
class MightSee {
 public:
  // Builds the sets for every portal of `sectors`, whose lists must not
  // change afterwards, on `threads` threads. When the sets would take more
  // than `maxBytes`, none are built and Enabled() is false.
  MightSee(const model::SectorTable& sectors, std::size_t maxBytes, int threads);

  bool Enabled() const { return enabled_; }
  // Number of sectors.
  std::int32_t Sectors() const { return static_cast<std::int32_t>(boxes_.size()); }
  // Size of the `hints` array of AnyBoxReaches.
  std::size_t HintWords() const { return boxes_.size() + 1; }
  // 64-bit words per set, laid out as sector_bits does.
  std::size_t Words() const { return words_; }
  // Number of the first portal of `sector`; its k-th portal is that plus k.
  std::int32_t FirstPortal(std::int32_t sector) const { return first_[sector]; }
  // The set of portal `portal`, Words() words long. Only when Enabled().
  const std::uint64_t* Set(std::int32_t portal) const {
    return &bits_[static_cast<std::size_t>(portal) * words_];
  }

  // The box around every line of `sector` (its walls list after the
  // compaction, which holds its portals too), in map units.
  struct Box {
    std::int32_t minX, minY, maxX, maxY;
  };
  const Box& BoxOf(std::int32_t sector) const { return boxes_[sector]; }
  // The ends of portal number `portal`.
  struct Segment {
    model::MapPoint p1, p2;
  };
  const Segment& SegmentOf(std::int32_t portal) const { return segments_[portal]; }

 private:
  bool enabled_ = false;
  std::size_t words_ = 0;
  std::vector<std::int32_t> first_;
  std::vector<std::uint64_t> bits_;
  std::vector<Box> boxes_;
  std::vector<Segment> segments_;
};

}  // namespace zyk::sight
