// View chains: extending, inserting, exact restoring of levels, and the sight window.
#include "sight/view_chain.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "model/geometry.h"

namespace zyk::sight {
namespace {

using model::MapPoint;

MapPoint P(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// A chain built from points given oldest first, all of one level.
ViewNode* Chain(ViewChains& c, std::vector<MapPoint> oldestFirst, std::int16_t level = 0) {
  ViewNode* head = nullptr;
  for (MapPoint p : oldestFirst) {
    ViewNode* n = c.NewNode(p, level);
    n->next = head;
    head = n;
  }
  return head;
}

std::vector<std::pair<int, int>> Points(const ViewNode* head) {
  std::vector<std::pair<int, int>> out;
  for (; head != nullptr; head = head->next) out.push_back({head->point.x, head->point.y});
  return out;
}

TEST(ViewChainTest, ExtendKeepsOnlyBindingPoints) {
  ViewChains c;
  ViewNode* single = Chain(c, {P(0, 0)});
  const NodePool::Mark before = c.pool().Top();
  EXPECT_EQ(c.ExtendRight(single, P(0, 0), 1), single);  // the head point itself: nothing made
  EXPECT_EQ(c.pool().Top(), before);
  ViewNode* left = Chain(c, {P(0, 0), P(-2, 0)});  // K=(-2,0) newer than A=(0,0)
  // Cross(A, K, X) <= 0 drops K: X=(-4,1) lies right of A->K.
  ViewNode* extended = c.ExtendLeft(left, P(-4, 1), 1);
  EXPECT_EQ(Points(extended), (std::vector<std::pair<int, int>>{{-4, 1}, {0, 0}}));
  EXPECT_EQ(Points(left).size(), 2u);  // the older level's node stays as it was
  // A point strictly left of A->K keeps K.
  EXPECT_EQ(Points(c.ExtendLeft(left, P(-4, -1), 1)),
            (std::vector<std::pair<int, int>>{{-4, -1}, {-2, 0}, {0, 0}}));
}

TEST(ViewChainTest, InsertOnlyWhereThePointBinds) {
  ViewChains c;
  ViewNode* single = Chain(c, {P(0, 2)});
  c.InsertRight(single, P(-1, 1), 1);
  EXPECT_EQ(single->next, nullptr);  // a one-node chain takes nothing

  // Right chain M=(-4,2), B=(0,2): a point on the line of the edge binds
  // only when strictly farther from M than B is.
  ViewNode* right = Chain(c, {P(0, 2), P(-4, 2)});
  c.InsertRight(right, P(-2, 2), 1);
  EXPECT_EQ(Points(right), (std::vector<std::pair<int, int>>{{-4, 2}, {0, 2}}));
  c.InsertRight(right, P(2, 2), 1);
  EXPECT_EQ(Points(right), (std::vector<std::pair<int, int>>{{-4, 2}, {2, 2}, {0, 2}}));
  c.Restore(Chain(c, {P(9, 9)}), right, 1);
  EXPECT_EQ(Points(right), (std::vector<std::pair<int, int>>{{-4, 2}, {0, 2}}));
  // A wall corner reaching into the corridor narrows it.
  c.InsertRight(right, P(-2, 1), 1);
  EXPECT_EQ(Points(right), (std::vector<std::pair<int, int>>{{-4, 2}, {-2, 1}, {0, 2}}));
}

struct WindowCase {
  std::vector<MapPoint> left, right;  // oldest first
  bool open;
  Window expected;
};

TEST(ViewChainTest, ComputeWindowWorkedExamples) {
  // Source line (0,0)->(0,2); each chain extended with the portals' ends in turn.
  const WindowCase cases[] = {
      {{P(0, 0), P(-2, 0)}, {P(0, 2), P(-2, 2)}, true, {P(0, 0), P(0, 2), P(-2, 0), P(-2, 2)}},
      {{P(0, 0), P(-2, 4), P(-4, -4)}, {P(0, 2), P(-2, 6), P(-4, -2)}, false, {}},
      {{P(0, 0), P(-2, 1), P(-4, 2)},
       {P(0, 2), P(-2, 3), P(-4, 4)},
       true,
       {P(0, 0), P(0, 2), P(-4, 2), P(-4, 4)}},
  };
  for (const WindowCase& wc : cases) {
    ViewChains c;
    ViewNode* left = c.NewNode(wc.left[0], 0);
    ViewNode* right = c.NewNode(wc.right[0], 0);
    for (std::size_t i = 1; i < wc.left.size(); ++i) {
      left = c.ExtendLeft(left, wc.left[i], static_cast<std::int16_t>(i));
      right = c.ExtendRight(right, wc.right[i], static_cast<std::int16_t>(i));
    }
    Window w;
    ASSERT_EQ(ComputeWindow(left, right, w), wc.open);
    if (!wc.open) continue;
    EXPECT_TRUE(PointsEqual(w.nearLeft, wc.expected.nearLeft));
    EXPECT_TRUE(PointsEqual(w.nearRight, wc.expected.nearRight));
    EXPECT_TRUE(PointsEqual(w.farLeft, wc.expected.farLeft));
    EXPECT_TRUE(PointsEqual(w.farRight, wc.expected.farRight));
  }
}

TEST(ViewChainTest, FanOfOneNodeIsEmptyAndFanCountsItsEdges) {
  ViewChains c;
  EXPECT_FALSE(PointInLeftFan(Chain(c, {P(0, 0)}), P(-4, 4), P(-1, 1)));
  // Left chain K=(-4,0), A=(0,0); opposite head M=(-4,4).
  ViewNode* left = Chain(c, {P(0, 0), P(-4, 0)});
  EXPECT_TRUE(PointInLeftFan(left, P(-4, 4), P(-2, 0)));   // on the chain's edge
  EXPECT_FALSE(PointInLeftFan(left, P(-4, 4), P(-2, 1)));  // inside the corridor
}

TEST(ViewChainTest, FanTestsEqualTheirTrianglesOneByOne) {
  // The fans of random chains (their points often on each other, on a line
  // through the head, or repeated, so that many cross products are zero)
  // against the union of their triangles and the closing wedge, each side
  // a cross product of its own.
  auto leftFan = [](const std::vector<MapPoint>& f, MapPoint y, MapPoint x) {
    for (std::size_t i = 1; i + 1 < f.size(); ++i) {
      if (model::PointInTriangle(f[0], f[i], f[i + 1], x)) return true;
    }
    return f.size() > 1 && model::Cross(f[0], f.back(), x) <= 0 &&
           model::Cross(y, f.back(), x) <= 0;
  };
  auto rightFan = [](const std::vector<MapPoint>& f, MapPoint y, MapPoint x) {
    for (std::size_t i = 1; i + 1 < f.size(); ++i) {
      if (model::PointInTriangle(f[0], f[i + 1], f[i], x)) return true;
    }
    return f.size() > 1 && model::Cross(f.back(), f[0], x) <= 0 &&
           model::Cross(f.back(), y, x) <= 0;
  };
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(-6, 6);
  auto point = [&] { return P(coordinate(random), coordinate(random)); };
  int inside[2] = {0, 0};
  for (int trial = 0; trial < 20000; ++trial) {
    ViewChains c;
    std::vector<MapPoint> headFirst(1 + random() % 5);
    for (MapPoint& p : headFirst) p = point();
    const std::vector<MapPoint> oldestFirst(headFirst.rbegin(), headFirst.rend());
    const ViewNode* chain = Chain(c, oldestFirst);
    const MapPoint y = point(),
                   x = random() % 4 == 0 ? headFirst[random() % headFirst.size()] : point();
    const bool left = PointInLeftFan(chain, y, x), right = PointInRightFan(chain, y, x);
    ASSERT_EQ(left, leftFan(headFirst, y, x)) << "trial " << trial;
    ASSERT_EQ(right, rightFan(headFirst, y, x)) << "trial " << trial;
    inside[0] += left ? 1 : 0;
    inside[1] += right ? 1 : 0;
  }
  // Both answers come often on either side.
  for (const int count : inside) {
    EXPECT_GT(count, 2000);
    EXPECT_LT(count, 18000);
  }
}

// The chains as (node, point) pairs from both heads.
using Snapshot = std::vector<std::pair<const ViewNode*, std::pair<int, int>>>;
Snapshot Take(const ViewNode* left, const ViewNode* right) {
  Snapshot s;
  for (const ViewNode* head : {left, right}) {
    for (const ViewNode* n = head; n != nullptr; n = n->next) {
      s.push_back({n, {n->point.x, n->point.y}});
    }
    s.push_back({nullptr, {0, 0}});
  }
  return s;
}

// Random searches of nested levels: each level extends, inserts wall
// corners, runs two child levels and a nested split level, and must leave
// the chains it was given exactly as they were, node for node.
class RandomSearch {
 public:
  explicit RandomSearch(unsigned seed) : rng_(seed) {}

  void Run(ViewNode* left, ViewNode* right, std::int16_t level) {
    const Snapshot before = Take(left, right);
    const NodePool::Mark mark = c_.pool().Top();
    const int x = -40 * level;
    const int y1 = Uniform(-60, 60);
    ViewNode* l = c_.ExtendLeft(left, P(x, y1), level);
    ViewNode* r = c_.ExtendRight(right, P(x, y1 + Uniform(5, 120)), level);
    InsertSome(l, r, level, x);
    if (level < 6) {
      Run(l, r, static_cast<std::int16_t>(level + 1));
      // A nested level on the same chains, as for a free-standing wall.
      const Snapshot inner = Take(l, r);
      const NodePool::Mark innerMark = c_.pool().Top();
      InsertSome(l, r, static_cast<std::int16_t>(level + 1), x);
      c_.Restore(l, r, static_cast<std::int16_t>(level + 1));
      c_.pool().Release(innerMark);
      ASSERT_EQ(Take(l, r), inner);
      InsertSome(l, r, level, x);
      Run(l, r, static_cast<std::int16_t>(level + 1));
    }
    c_.Restore(l, r, level);
    c_.pool().Release(mark);
    ASSERT_EQ(Take(left, right), before) << "level " << level;
  }

  void Start() {
    ViewNode* left = c_.NewNode(P(0, 0), 0);
    ViewNode* right = c_.NewNode(P(0, 100), 0);
    Run(left, right, 1);
  }

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  void InsertSome(ViewNode* l, ViewNode* r, std::int16_t level, int x) {
    for (int n = Uniform(0, 4); n > 0; --n) {
      const MapPoint p = P(x + Uniform(0, 39), Uniform(-150, 250));
      if (Uniform(0, 1) == 0) {
        c_.InsertLeft(l, p, level);
      } else {
        c_.InsertRight(r, p, level);
      }
    }
  }
  std::mt19937 rng_;
  ViewChains c_;
};

TEST(ViewChainTest, EveryLevelRestoresTheChainsExactly) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomSearch search(seed);
    search.Start();
    if (HasFatalFailure()) {
      ADD_FAILURE() << "seed " << seed;
      return;
    }
  }
}

}  // namespace
}  // namespace zyk::sight

#ifdef ZYK_POISON_NODES
namespace zyk::sight {
namespace {

// The poison build exists to prove that no chain link reaches a disposed
// node; it must actually stop on such a read, pool or not.
TEST(ViewChainDeathTest, ReadingADisposedNodeAborts) {
  ViewChains c;
  ViewNode* older = c.NewNode(P(0, 0), 0);
  ViewNode* head = c.NewNode(P(-2, 0), 1);
  head->next = older;
  c.Dispose(older);
  EXPECT_DEATH(c.ExtendLeft(head, P(-4, 1), 1), "disposed");
}

}  // namespace
}  // namespace zyk::sight
#endif
