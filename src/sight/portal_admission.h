// The test that decides which portals of a newly reached sector sight may look through.
#pragma once

#include "model/geometry.h"
#include "model/map_point.h"

namespace zyk::sight {

// The admission test of the portals p1->p2 of the sector just reached, given
// the sight window E (near left), F (near right), G (far left), H (far
// right) and the exit-line ends K, M of the crossed sector. The lines
// through two of these points are set up once for all portals; each test
// below equals the cross product it stands for.
class PortalAdmission {
 public:
  using MapPoint = model::MapPoint;
  using LineEquation = model::LineEquation;

  PortalAdmission(MapPoint e, MapPoint f, MapPoint g, MapPoint h, MapPoint k, MapPoint m)
      : e_(e),
        f_(f),
        g_(g),
        h_(h),
        k_(k),
        m_(m),
        fg_(f, g),
        he_(h, e),
        gf_(g, f),
        eh_(e, h),
        hg_(h, g),
        mk_(m, k) {}

  // True when the portal may be looked through.
  bool Admits(MapPoint p1, MapPoint p2) const {
    const LineEquation q(p1, p2);
    return !BeyondExtremeLines(q, p1, p2) && !OnViewerSide(p1, p2) && !Degenerate(p1, p2) &&
           CornerSeesFront(q);
  }

 private:
  // Rule 1: a portal with both ends outside the window's wedge is passed
  // over when it lies beyond one of the extreme sight lines.
  bool BeyondExtremeLines(const LineEquation& q, MapPoint p1, MapPoint p2) const {
    // Outside the wedge: Cross(F, G, X) >= 0 or Cross(E, X, H) >= 0.
    auto outside = [&](MapPoint x) { return fg_(x) >= 0 || he_(x) >= 0; };
    if (!outside(p1) || !outside(p2)) return false;
    // Cross(F, p1, G), Cross(E, H, p2), Cross(p1, p2, G), Cross(p1, p2, H),
    // Cross(p1, p2, K) and Cross(p1, p2, M), Cross(G, p2, H) and Cross(H, G, p1).
    return gf_(p1) > 0 || eh_(p2) > 0 || q(g_) > 0 || q(h_) > 0 || (q(k_) > 0 && q(m_) > 0) ||
           (hg_(p2) > 0 && hg_(p1) > 0);
  }

  // Rule 2: wholly on the viewer's side of the entry line, or on it
  // (Cross(K, p, M) >= 0 for both ends).
  bool OnViewerSide(MapPoint p1, MapPoint p2) const { return mk_(p1) >= 0 && mk_(p2) >= 0; }

  // Rule 3: degenerate or touching the window's far corners from outside.
  bool Degenerate(MapPoint p1, MapPoint p2) const {
    using model::PointsEqual;
    return (PointsEqual(p2, g_) && PointsEqual(p1, h_)) || PointsEqual(p1, p2) ||
           (!PointsEqual(g_, k_) && PointsEqual(p1, g_)) ||
           (!PointsEqual(h_, m_) && PointsEqual(p2, h_));
  }

  // Rule 4: some extreme corner must see the portal's front
  // (Cross(E, p1, p2) < 0 and Cross(G, p1, p2) < 0, or F and H alike).
  bool CornerSeesFront(const LineEquation& q) const {
    return (q(e_) < 0 && q(g_) < 0) || (q(f_) < 0 && q(h_) < 0);
  }

  MapPoint e_, f_, g_, h_, k_, m_;
  LineEquation fg_, he_, gf_, eh_, hg_, mk_;
};

}  // namespace zyk::sight
