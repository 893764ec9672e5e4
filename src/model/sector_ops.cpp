// Merging sectors and editing their line lists.
#include "model/sector_ops.h"

#include "base/run_end.h"

namespace zyk::model {

namespace {

// Needs a non-null head, which both callers check first.
LineNode* LastNode(LineNode* head) {
  while (head->next != nullptr) head = head->next;
  return head;
}

}  // namespace

void MergeSector(SectorTable& sectors, std::int32_t from, std::int32_t into) {
  if (from == into) return;
  SectorRecord& f = sectors[from];
  SectorRecord& t = sectors[into];
  f.mergedInto = into;
  // The sum is 8-bit and wraps, for example 200 + 100 gives 44.
  t.groupSize = static_cast<std::uint8_t>(t.groupSize + f.groupSize);

  // Walls move over unchanged, keeping their sector numbers.
  if (t.walls == nullptr) {
    t.walls = f.walls;
  } else {
    LastNode(t.walls)->next = f.walls;
  }
  f.walls = nullptr;

  // Portals between the two sectors disappear.
  while (f.portals != nullptr && f.portals->sector == into) {
    // Leading portals that face `into` are dropped first. The loop below then drops later ones as
    // the node before them.
    LineNode* gone = f.portals;
    f.portals = gone->next;
    sectors.Dispose(gone);
  }
  for (LineNode* n = f.portals; n != nullptr; n = n->next) {
    // The neighbour beyond n now sees the merged sector through its twin.
    LineNode* twin = sectors[n->sector].portals;
    // The twin lies in the neighbour's list with reversed ends and still names `from`.
    while (twin != nullptr && !(twin->sector == from && PointsEqual(twin->p2, n->p1) &&
                                PointsEqual(twin->p1, n->p2))) {
      twin = twin->next;
    }
    if (twin == nullptr) throw InternalError(1);
    twin->sector = into;
    // Drops the nodes after n that face `into`, before n advances, so no such node is revisited or
    // kept.
    while (n->next != nullptr && n->next->sector == into) {
      LineNode* gone = n->next;
      n->next = gone->next;
      sectors.Dispose(gone);
    }
  }

  // These are the twins of the from-to-into portals disposed above, so both halves of each pair
  // go.
  while (t.portals != nullptr && t.portals->sector == from) {
    LineNode* gone = t.portals;
    t.portals = gone->next;
    sectors.Dispose(gone);
  }
  for (LineNode* kept = t.portals; kept != nullptr; kept = kept->next) {
    while (kept->next != nullptr && kept->next->sector == from) {
      LineNode* gone = kept->next;
      kept->next = gone->next;
      sectors.Dispose(gone);
    }
  }

  if (t.portals == nullptr) {
    t.portals = f.portals;
  } else {
    LastNode(t.portals)->next = f.portals;
  }
  f.portals = nullptr;
}

// Walking by pointer to the link lets a match at the head be removed the same way. The caller must
// store the returned head.
LineNode* RemoveLine(SectorTable& sectors, LineNode* head, MapPoint p1, MapPoint p2) {
  LineNode** link = &head;
  while (*link != nullptr) {
    LineNode* node = *link;
    if (PointsEqual(node->p1, p1) && PointsEqual(node->p2, p2)) {
      *link = node->next;
      sectors.Dispose(node);
      break;
    }
    link = &node->next;
  }
  return head;
}

LineNode* FindLine(LineNode* head, MapPoint p1, MapPoint p2) {
  for (LineNode* node = head; node != nullptr; node = node->next) {
    if (PointsEqual(node->p1, p1) && PointsEqual(node->p2, p2)) return node;
  }
  return nullptr;
}

}  // namespace zyk::model
