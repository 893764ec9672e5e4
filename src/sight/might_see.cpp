// The floods that build each portal's set of sectors its sight might reach.
#include "sight/might_see.h"

#include <algorithm>
#include <climits>

#include "sight/geometry.h"

namespace zyk::sight {

namespace {

using model::LineNode;

// True unless no straight line crossing q (from its right side to its left)
// can cross r afterwards: r must have an end on or left of q's line (beyond
// q), and q an end on or right of r's line (on the side r is entered from).
bool MayFollow(const LineNode& q, const LineNode& r) {
  const bool rBeyondQ = Cross(q.p1, q.p2, r.p1) >= 0 || Cross(q.p1, q.p2, r.p2) >= 0;
  return rBeyondQ && (Cross(r.p1, r.p2, q.p1) <= 0 || Cross(r.p1, r.p2, q.p2) <= 0);
}

// True unless no straight line crossing q and then r1 (each from its right
// side to its left) can cross r2 afterwards. Beyond r1 such a line stays on
// or left of the line q.p1->r1.p2 and on or right of q.p2->r1.p1, as long
// as q and r1 lie on the proper sides of those lines (otherwise that bound
// is not used); r2 must have an end within each bound.
bool ThroughBoth(const LineNode& q, const LineNode& r1, const LineNode& r2) {
  if (Cross(q.p1, r1.p2, r1.p1) >= 0 && Cross(q.p1, r1.p2, q.p2) <= 0 &&
      Cross(q.p1, r1.p2, r2.p1) < 0 && Cross(q.p1, r1.p2, r2.p2) < 0) {
    return false;
  }
  if (Cross(q.p2, r1.p1, r1.p2) <= 0 && Cross(q.p2, r1.p1, q.p1) >= 0 &&
      Cross(q.p2, r1.p1, r2.p1) > 0 && Cross(q.p2, r1.p1, r2.p2) > 0) {
    return false;
  }
  return true;
}

}  // namespace

MightSee::MightSee(const model::SectorTable& sectors, std::size_t maxBytes) {
  const std::int32_t n = sectors.Count();
  words_ = (static_cast<std::size_t>(n) + 63) / 64;
  first_.assign(static_cast<std::size_t>(n) + 1, 0);
  std::vector<const LineNode*> lines;
  for (std::int32_t s = 0; s < n; ++s) {
    first_[s] = static_cast<std::int32_t>(lines.size());
    for (const LineNode* p = sectors[s].portals; p != nullptr; p = p->next) lines.push_back(p);
  }
  boxes_.resize(static_cast<std::size_t>(n));
  for (std::int32_t s = 0; s < n; ++s) {
    Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const LineNode* w = sectors[s].walls; w != nullptr; w = w->next) {
      for (const model::MapPoint p : {w->p1, w->p2}) {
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
  if (static_cast<std::size_t>(portals) * words_ * sizeof(std::uint64_t) > maxBytes) return;
  bits_.assign(static_cast<std::size_t>(portals) * words_, 0);
  // The flood goes from portal to portal: a portal R2 may follow R1 on a
  // line that crossed Q first only when it passes the tests against Q, R1
  // and the pair of them. `seen[r] == q + 1` marks r as reached from q.
  std::vector<std::int32_t> seen(static_cast<std::size_t>(portals), 0);
  std::vector<std::int32_t> stack;
  stack.reserve(static_cast<std::size_t>(portals));
  for (std::int32_t qi = 0; qi < portals; ++qi) {
    const LineNode& q = *lines[qi];
    std::uint64_t* set = &bits_[static_cast<std::size_t>(qi) * words_];
    auto add = [&](std::int32_t s) {
      set[static_cast<std::uint32_t>(s) >> 6] |= std::uint64_t{1} << (s & 63);
    };
    add(q.sector);
    const std::int32_t stamp = qi + 1;
    // Portals of U straight after Q.
    for (std::int32_t ri = first_[q.sector]; ri < first_[q.sector + 1]; ++ri) {
      if (MayFollow(q, *lines[ri])) {
        seen[ri] = stamp;
        stack.push_back(ri);
      }
    }
    while (!stack.empty()) {
      const LineNode& r1 = *lines[stack.back()];
      stack.pop_back();
      add(r1.sector);
      for (std::int32_t ri = first_[r1.sector]; ri < first_[r1.sector + 1]; ++ri) {
        if (seen[ri] == stamp) continue;
        const LineNode& r2 = *lines[ri];
        if (MayFollow(q, r2) && MayFollow(r1, r2) && ThroughBoth(q, r1, r2)) {
          seen[ri] = stamp;
          stack.push_back(ri);
        }
      }
    }
  }
  enabled_ = true;
}

bool AnyBoxReaches(const MightSee& mightSee, const std::uint64_t* set, const std::uint64_t* still,
                   const HalfPlane* planes, int count) {
  const std::size_t words = mightSee.Words();
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t bits = set[i] & still[i];
    while (bits != 0) {
      const auto s = static_cast<std::int32_t>(i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
      bits &= bits - 1;
      const MightSee::Box& box = mightSee.BoxOf(s);
      if (box.minX > box.maxX) continue;  // a sector without lines
      bool reaches = true;
      for (int h = 0; h < count && reaches; ++h) {
        // The largest Cross(a, b, x) over the box's corners.
        const std::int64_t dx = std::int64_t{planes[h].b.x} - planes[h].a.x;
        const std::int64_t dy = std::int64_t{planes[h].b.y} - planes[h].a.y;
        const std::int64_t y = dx > 0 ? box.maxY : box.minY;
        const std::int64_t x = dy > 0 ? box.minX : box.maxX;
        reaches = dx * (y - planes[h].a.y) - dy * (x - planes[h].a.x) >= 0;
      }
      if (reaches) return true;
    }
  }
  return false;
}

}  // namespace zyk::sight
