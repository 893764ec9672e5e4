// The wedge test of a sector's box, then its portals, against up to four half-planes.
#include "sight/box_reaches.h"

#include <algorithm>

#include "base/sector_set.h"
#include "model/geometry.h"

namespace zyk::sight {

using model::LineEquation;
using model::MapPoint;

namespace {

// The half-planes of one AnyBoxReaches call, with each one's equation and
// the corner of a box farthest into it chosen once.
class HalfPlaneTests {
 public:
  HalfPlaneTests(const HalfPlane* planes, int count) : count_(std::min(count, kMaxHalfPlanes)) {
    for (int h = 0; h < count_; ++h) {
      const LineEquation line(planes[h].a, planes[h].b);
      tests_[h] = {line.a, line.b, line.c, line.a > 0, line.b > 0};
    }
  }

  // True when the box reaches into every half-plane.
  bool BoxReaches(const MightSee::Box& box) const {
    for (int h = 0; h < count_; ++h) {
      const Test& t = tests_[h];
      const std::int64_t x = t.maxX ? box.maxX : box.minX;
      const std::int64_t y = t.maxY ? box.maxY : box.minY;
      if (t.a * x + t.b * y + t.c < 0) return false;
    }
    return true;
  }

  // True when the segment has an end in every half-plane.
  bool SegmentReaches(const MightSee::Segment& segment) const {
    for (int h = 0; h < count_; ++h) {
      if (tests_[h].Value(segment.p1) < 0 && tests_[h].Value(segment.p2) < 0) return false;
    }
    return true;
  }

  // True when sector s may be entered: its box reaches into every
  // half-plane, and then one of its portals does. The portal hinted for s
  // is tried first, and the one found is hinted next time.
  bool SectorReaches(const MightSee& mightSee, std::int32_t s, std::int32_t* hints) const {
    const MightSee::Box& box = mightSee.BoxOf(s);
    if (box.minX > box.maxX) return false;  // a sector without lines
    if (!BoxReaches(box)) return false;
    const std::int32_t first = mightSee.FirstPortal(s);
    const std::int32_t end = mightSee.FirstPortal(s + 1);
    const std::int32_t hinted = hints != nullptr ? first + hints[s] : end;
    if (hinted < end && SegmentReaches(mightSee.SegmentOf(hinted))) return true;
    for (std::int32_t p = first; p < end; ++p) {
      if (p != hinted && SegmentReaches(mightSee.SegmentOf(p))) {
        if (hints != nullptr) hints[s] = p - first;
        return true;
      }
    }
    return false;
  }

 private:
  // A half-plane as Value(x) >= 0, which is Cross(a, b, x) >= 0, with the
  // coefficients of its LineEquation: copied out of it because a
  // LineEquation starts zeroed, and zeroing all kMaxHalfPlanes on every call
  // costs more than the tests it serves. A box reaches farthest into the
  // half-plane at its corner (maxX or minX, maxY or minY).
  struct Test {
    std::int64_t a, b, c;
    bool maxX, maxY;
    std::int64_t Value(MapPoint x) const { return a * x.x + b * x.y + c; }
  };
  Test tests_[kMaxHalfPlanes];
  int count_;
};

}  // namespace

bool AnyBoxReaches(const MightSee& mightSee, const std::uint64_t* set, const std::uint64_t* still,
                   const HalfPlane* planes, int count, std::int32_t* hints) {
  const HalfPlaneTests tests(planes, count);
  // The sector that passed last, tried first.
  const std::int32_t n = mightSee.Sectors();
  std::int32_t last = -1;
  if (hints != nullptr && hints[n] >= 0) {
    last = hints[n];
    if (sector_bits::InBoth(set, still, last) && tests.SectorReaches(mightSee, last, hints)) {
      return true;
    }
  }
  return sector_bits::AnyOfBoth(set, still, mightSee.Words(), [&](std::int32_t s) {
    if (s == last || !tests.SectorReaches(mightSee, s, hints)) return false;
    if (hints != nullptr) hints[n] = s;
    return true;
  });
}

}  // namespace zyk::sight
