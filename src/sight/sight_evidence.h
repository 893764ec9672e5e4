// What the search knows when it first sees a pair, for whoever wants to prove that sight.
#pragma once

#include <cstdint>

#include "model/map_point.h"

namespace zyk::sight {

// What the search knew when it first marked `to` seen from `from`.
struct SightEvidence {
  std::int32_t from = -1;
  std::int32_t to = -1;
  // 1: from == to (nothing else is read); 2: `to` lies across the source
  // line; 3 and more: sight crossed further sectors.
  int pathLength = 0;
  // The source line: a portal of `from`, `from` on its right (the model's
  // portal p1->p2 the sweep searched from; st.sourceP1, st.sourceP2).
  model::MapPoint sourceP1;
  model::MapPoint sourceP2;
  // Path length 3 and more: the sight window of the corridor that reached
  // `to` (every straight line between the extreme lines nearLeft->farRight
  // and nearRight->farLeft passes the corridor from the source line on),
  // and the portal K->M through which sight entered `to`: the heads of the
  // left and the right view chain, K->M having the sector before `to` on
  // its right and `to` on its left.
  model::MapPoint nearLeft;
  model::MapPoint nearRight;
  model::MapPoint farLeft;
  model::MapPoint farRight;
  model::MapPoint k;
  model::MapPoint m;
};

// Which first sightings a sweep is to give evidence for (to the observer's
// EvidenceFound). Asked from every sweeping thread at once: implementations
// must be safe for that (const, no shared changes).
class EvidenceRequest {
 public:
  virtual ~EvidenceRequest() = default;
  // True when the first mark of `to` seen from `from` is to be told.
  virtual bool Wants(std::int32_t from, std::int32_t to) const = 0;
};

}  // namespace zyk::sight
