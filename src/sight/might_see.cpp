// The floods that build each portal's set of sectors its sight might reach.
#include "sight/might_see.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/sector_set.h"
#include "model/geometry.h"
#include "platform/threads.h"

namespace zyk::sight {

namespace {

using model::LineEquation;
using model::LineNode;
using model::MapPoint;

// Stack of a flooding thread; the floods keep their work on the heap.
constexpr std::size_t kFloodStack = std::size_t{8} << 20;

// A portal: its ends, the sector it leads into and the equation of its
// own line, all in one place so that a flood reads them without chasing
// the list nodes.
struct Portal {
  MapPoint p1, p2;
  std::int32_t sector;
  LineEquation eq;
};

// True unless no straight line crossing q (from its right side to its left)
// can cross r afterwards: r must have an end on or left of q's line (beyond
// q), and q an end on or right of r's line (on the side r is entered from).
bool MayFollow(const Portal& q, const Portal& r) {
  return (q.eq(r.p1) >= 0 || q.eq(r.p2) >= 0) && (r.eq(q.p1) <= 0 || r.eq(q.p2) <= 0);
}

// The bounds of the straight lines that cross q and then r1 (each from its
// right side to its left): beyond r1 they stay on or left of the line
// q.p1->r1.p2 and on or right of q.p2->r1.p1, as long as q and r1 lie on
// the proper sides of those lines (otherwise that bound is not used).
struct Wedge {
  LineEquation left, right;
  bool useLeft = false, useRight = false;
  Wedge(const Portal& q, const Portal& r1) {
    left = LineEquation(q.p1, r1.p2);
    useLeft = left(r1.p1) >= 0 && left(q.p2) <= 0;
    right = LineEquation(q.p2, r1.p1);
    useRight = right(r1.p2) <= 0 && right(q.p1) >= 0;
  }
  // False when r2 lies wholly outside a bound.
  bool Admits(const Portal& r2) const {
    if (useLeft && left(r2.p1) < 0 && left(r2.p2) < 0) return false;
    return !(useRight && right(r2.p1) > 0 && right(r2.p2) > 0);
  }
};

}  // namespace

MightSee::MightSee(const model::SectorTable& sectors, std::size_t maxBytes, int threads) {
  const std::int32_t n = sectors.Count();
  words_ = sector_bits::WordsFor(n);
  first_.assign(static_cast<std::size_t>(n) + 1, 0);
  std::vector<Portal> lines;
  for (std::int32_t s = 0; s < n; ++s) {
    first_[s] = static_cast<std::int32_t>(lines.size());
    for (const LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
      lines.push_back({p->p1, p->p2, p->sector, LineEquation(p->p1, p->p2)});
    }
  }
  boxes_.resize(static_cast<std::size_t>(n));
  for (std::int32_t s = 0; s < n; ++s) {
    Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const LineNode* w = sectors[s].walls; w != nullptr; w = w->next) {
      for (const MapPoint p : {w->p1, w->p2}) {
        box.minX = std::min<std::int32_t>(box.minX, p.x);
        box.minY = std::min<std::int32_t>(box.minY, p.y);
        box.maxX = std::max<std::int32_t>(box.maxX, p.x);
        box.maxY = std::max<std::int32_t>(box.maxY, p.y);
      }
    }
    boxes_[s] = box;
  }
  const auto portals = static_cast<std::int32_t>(lines.size());
  first_[n] = portals;
  segments_.reserve(lines.size());
  for (const Portal& p : lines) segments_.push_back({p.p1, p.p2});
  if (static_cast<std::size_t>(portals) * words_ * sizeof(std::uint64_t) > maxBytes) return;
  bits_.assign(static_cast<std::size_t>(portals) * words_, 0);
  // The flood goes from portal to portal: a portal r2 may follow r1 on a
  // line that crossed q first only when it passes the tests against q, r1
  // and the pair of them. The test against r1 alone does not depend on q,
  // so each portal's followers that pass it are listed once for all floods.
  std::vector<std::int32_t> followFirst(static_cast<std::size_t>(portals) + 1, 0);
  std::vector<std::int32_t> follow;
  for (std::int32_t r1 = 0; r1 < portals; ++r1) {
    followFirst[r1] = static_cast<std::int32_t>(follow.size());
    const std::int32_t x = lines[r1].sector;
    for (std::int32_t r2 = first_[x]; r2 < first_[x + 1]; ++r2) {
      if (MayFollow(lines[r1], lines[r2])) follow.push_back(r2);
    }
  }
  followFirst[portals] = static_cast<std::int32_t>(follow.size());
  // Each thread floods every threads-th portal. A portal is looked at once
  // per flood: it is pushed when it passes, and a portal that fails the
  // test against q alone can never pass in that flood, so it is set aside
  // too; only a portal that failed the wedge of one r1 is tried again, and
  // then without the test against q, which it is known to pass.
  auto flood = [&](std::int32_t from) {
    std::vector<std::int32_t> seenStore(static_cast<std::size_t>(portals), -1);
    std::vector<std::int32_t> passStore(static_cast<std::size_t>(portals), -1);
    std::vector<std::int32_t> stack;
    std::int32_t* const seen = seenStore.data();
    std::int32_t* const passesQ = passStore.data();
    const Portal* const all = lines.data();
    const std::int32_t* const followers = follow.data();
    const std::int32_t* const followStart = followFirst.data();
    for (std::int32_t qi = from; qi < portals; qi += threads) {
      const Portal& q = all[qi];
      std::uint64_t* set = &bits_[static_cast<std::size_t>(qi) * words_];
      auto add = [&](std::int32_t s) { sector_bits::Add(set, s); };
      add(q.sector);
      for (std::int32_t ri = first_[q.sector]; ri < first_[q.sector + 1]; ++ri) {
        if (MayFollow(q, all[ri])) {
          seen[ri] = qi;
          stack.push_back(ri);
        }
      }
      while (!stack.empty()) {
        const std::int32_t r1i = stack.back();
        const Portal& r1 = all[r1i];
        stack.pop_back();
        add(r1.sector);
        const Wedge wedge(q, r1);
        const std::int32_t end = followStart[r1i + 1];
        for (std::int32_t f = followStart[r1i]; f < end; ++f) {
          const std::int32_t ri = followers[f];
          if (seen[ri] == qi) continue;
          const Portal& r2 = all[ri];
          if (passesQ[ri] != qi) {
            if (!MayFollow(q, r2)) {
              seen[ri] = qi;
              continue;
            }
            passesQ[ri] = qi;
          }
          if (wedge.Admits(r2)) {
            seen[ri] = qi;
            stack.push_back(ri);
          }
        }
      }
    }
  };
  threads = std::max(1, std::min(threads, 64));
  platform::RunTogether(threads, flood, kFloodStack);
  enabled_ = true;
}

bool AnyBoxReaches(const MightSee& mightSee, const std::uint64_t* set, const std::uint64_t* still,
                   const HalfPlane* planes, int count, std::int32_t* hints) {
  // Each half-plane as dx * y - dy * x + c >= 0 (equal to Cross(a, b, .)),
  // with the box corner that makes it largest chosen once.
  struct Plane {
    std::int64_t dx, dy, c;
    bool maxY, minX;
  };
  Plane eq[kMaxHalfPlanes];
  count = std::min(count, kMaxHalfPlanes);
  for (int h = 0; h < count; ++h) {
    const std::int64_t dx = std::int64_t{planes[h].b.x} - planes[h].a.x;
    const std::int64_t dy = std::int64_t{planes[h].b.y} - planes[h].a.y;
    eq[h] = {dx, dy, dy * planes[h].a.x - dx * planes[h].a.y, dx > 0, dy > 0};
  }
  // True when sector s (in set AND still) may be entered: its box reaches
  // into every half-plane, and then one of its portals does.
  auto sectorReaches = [&](std::int32_t s) {
    const MightSee::Box& box = mightSee.BoxOf(s);
    if (box.minX > box.maxX) return false;  // a sector without lines
    for (int h = 0; h < count; ++h) {
      const Plane& e = eq[h];
      const std::int64_t y = e.maxY ? box.maxY : box.minY;
      const std::int64_t x = e.minX ? box.minX : box.maxX;
      if (e.dx * y - e.dy * x + e.c < 0) return false;
    }
    auto enters = [&](std::int32_t p) {
      const MightSee::Segment& segment = mightSee.SegmentOf(p);
      for (int h = 0; h < count; ++h) {
        const Plane& e = eq[h];
        if (e.dx * segment.p1.y - e.dy * segment.p1.x + e.c < 0 &&
            e.dx * segment.p2.y - e.dy * segment.p2.x + e.c < 0) {
          return false;
        }
      }
      return true;
    };
    const std::int32_t first = mightSee.FirstPortal(s);
    const std::int32_t end = mightSee.FirstPortal(s + 1);
    const std::int32_t hinted = hints != nullptr ? first + hints[s] : end;
    if (hinted < end && enters(hinted)) return true;
    for (std::int32_t p = first; p < end; ++p) {
      if (p != hinted && enters(p)) {
        if (hints != nullptr) hints[s] = p - first;
        return true;
      }
    }
    return false;
  };
  // The sector that passed last, tried first.
  const std::int32_t n = mightSee.Sectors();
  std::int32_t last = -1;
  if (hints != nullptr && hints[n] >= 0) {
    last = hints[n];
    if (sector_bits::InBoth(set, still, last) && sectorReaches(last)) return true;
  }
  return sector_bits::AnyOfBoth(set, still, mightSee.Words(), [&](std::int32_t s) {
    if (s == last || !sectorReaches(s)) return false;
    if (hints != nullptr) hints[n] = s;
    return true;
  });
}

}  // namespace zyk::sight
