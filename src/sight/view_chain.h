// The left and right view chains of a sight corridor: extending, inserting,
// restoring a level in place, the fan tests and the sight window.
#pragma once

#include <cstdint>
#include <vector>

#include "model/map_point.h"
#include "sight/node_pool.h"
#include "sight/view_node.h"

namespace zyk::sight {

// The four chain points that bound every straight line through the
// corridor: the extreme sight lines are nearLeft->farRight and
// nearRight->farLeft.
struct Window {
  model::MapPoint nearLeft;
  model::MapPoint nearRight;
  model::MapPoint farLeft;
  model::MapPoint farRight;
};

// The chain nodes of one search and the undo log that restores each level.
//
// A level changes the `next` link of an older node only through SetNext,
// which records the old value; Restore puts back every link the level
// changed, newest first, so after a level the chains hold exactly the nodes
// and links they held before it. A node of an older level that a clean-up
// steps past gets its link back at once, so no link of a node off the chain
// keeps pointing at a node the level disposes later.
class ViewChains {
 public:
  ViewChains() { log_.reserve(1024); }

  NodePool& pool() { return pool_; }

  // A new node (a chain end made by the sweep at level 0, for instance).
  ViewNode* NewNode(model::MapPoint point, std::int16_t level) { return pool_.New(point, level); }
  void Dispose(ViewNode* node) { pool_.Dispose(node); }

  // Adds the portal end X at the head of the left (right) chain for
  // `level`, first dropping the older points X makes redundant (nodes of
  // `level` among them are disposed). Returns the new head, which is the
  // old node itself when that node is at X.
  ViewNode* ExtendLeft(ViewNode* head, model::MapPoint x, std::int16_t level);
  ViewNode* ExtendRight(ViewNode* head, model::MapPoint x, std::int16_t level);

  // Inserts the wall corner X into the left (right) chain behind `from`
  // for `level`, where it binds, and drops the points behind it that it
  // hides. A chain of one node, or X not binding, leaves the chain alone.
  void InsertLeft(ViewNode* from, model::MapPoint x, std::int16_t level);
  void InsertRight(ViewNode* from, model::MapPoint x, std::int16_t level);

  // Ends `level`: disposes its nodes still on the chains from the two heads
  // and restores every link it changed. The heads themselves are disposed
  // when they belong to `level`.
  void Restore(ViewNode* left, ViewNode* right, std::int16_t level);

 private:
  struct Change {
    ViewNode* node;
    ViewNode* oldNext;
    std::int16_t level;
  };
  void SetNext(ViewNode* node, ViewNode* next, std::int16_t level) {
    if (node->level != level) log_.push_back({node, node->next, level});
    node->next = next;
  }
  void GiveBackLink(ViewNode* node, std::int16_t level);
  template <bool kLeft>
  void Insert(ViewNode* from, model::MapPoint x, std::int16_t level);
  template <bool kLeft>
  ViewNode* Extend(ViewNode* head, model::MapPoint x, std::int16_t level);

  NodePool pool_;
  std::vector<Change> log_;
};

// True when X lies in the fan of triangles that the left chain F0 (head),
// F1, ..., Fk spans, closed by the line from the opposite head point Y to
// Fk. False for a chain of one node. Points on a triangle's edges count as
// inside (a zero cross product includes).
bool PointInLeftFan(const ViewNode* chain, model::MapPoint y, model::MapPoint x);
// The mirror image for the right chain.
bool PointInRightFan(const ViewNode* chain, model::MapPoint y, model::MapPoint x);

// The sight window of the corridor the two chains bound, or false when no
// straight line passes every point of both chains on the proper side. A
// zero cross product in the verdict counts as empty where the line would
// only graze two points at once.
bool ComputeWindow(const ViewNode* left, const ViewNode* right, Window& window);

}  // namespace zyk::sight
