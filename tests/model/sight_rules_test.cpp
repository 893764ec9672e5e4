// Sight rules: closing lines while their key portal is crossed, and withdrawing them exactly.
#include "model/sight_rules.h"

#include <gtest/gtest.h>

namespace zyk::model {
namespace {

MapPoint P(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// Three sectors in a row: 0 | 1 | 2, with portals at x = 10 and x = 20.
struct Row {
  SectorTable t{3};
  Row() {
    Portal(0, P(10, 10), P(10, 0), 1);
    Portal(1, P(10, 0), P(10, 10), 0);
    Portal(1, P(20, 10), P(20, 0), 2);
    Portal(2, P(20, 0), P(20, 10), 1);
  }
  void Portal(int s, MapPoint a, MapPoint b, int far) {
    LineNode* n = t.NewLine();
    n->p1 = a;
    n->p2 = b;
    n->sector = far;
    n->next = t[s].portals;
    t[s].portals = n;
  }
};

SightRule Rule(MapPoint k1, MapPoint k2, RuleLine a, RuleLine b = {}) {
  SightRule r;
  r.keyP1 = k1;
  r.keyP2 = k2;
  r.lineA = a;
  r.lineB = b;
  return r;
}

TEST(SightRulesTest, ClosesBothLinesWhileTheKeyIsCrossedAndWithdrawsThem) {
  Row row;
  const std::vector<SightRule> rules = {
      Rule(P(10, 10), P(10, 0), {true, P(20, 10), P(20, 0), 1}, {true, P(20, 0), P(20, 10), 2})};
  BlockedLines blocked(3);
  EXPECT_FALSE(ApplySightRules(row.t, rules, P(10, 0), P(10, 10), blocked));  // reversed key
  EXPECT_TRUE(blocked.Empty(1));
  ASSERT_TRUE(ApplySightRules(row.t, rules, P(10, 10), P(10, 0), blocked));
  EXPECT_TRUE(LineIsBlocked(blocked, 1, P(20, 10), P(20, 0)));
  EXPECT_FALSE(LineIsBlocked(blocked, 1, P(20, 0), P(20, 10)));  // a reversed line does not count
  EXPECT_TRUE(LineIsBlocked(blocked, 2, P(20, 0), P(20, 10)));
  WithdrawSightRules(row.t, rules, P(10, 10), P(10, 0), blocked);
  EXPECT_TRUE(blocked.Empty(1));
  EXPECT_TRUE(blocked.Empty(2));
}

TEST(SightRulesTest, ASideThatIsNoPortalClosesNothing) {
  Row row;
  const std::vector<SightRule> rules = {
      // lineA absent; lineB names a line that is not a portal of sector 2.
      Rule(P(10, 10), P(10, 0), {}, {true, P(20, 10), P(20, 0), 2}),
      // The same key again: both rules close their lines.
      Rule(P(10, 10), P(10, 0), {true, P(20, 10), P(20, 0), 1})};
  BlockedLines blocked(3);
  ASSERT_TRUE(ApplySightRules(row.t, rules, P(10, 10), P(10, 0), blocked));
  EXPECT_TRUE(blocked.Empty(2));
  EXPECT_TRUE(LineIsBlocked(blocked, 1, P(20, 10), P(20, 0)));
  // Nested activation of the same rules, then both withdrawals.
  ASSERT_TRUE(ApplySightRules(row.t, rules, P(10, 10), P(10, 0), blocked));
  WithdrawSightRules(row.t, rules, P(10, 10), P(10, 0), blocked);
  EXPECT_TRUE(LineIsBlocked(blocked, 1, P(20, 10), P(20, 0)));
  WithdrawSightRules(row.t, rules, P(10, 10), P(10, 0), blocked);
  EXPECT_TRUE(blocked.Empty(1));
  EXPECT_TRUE(blocked.Empty(2));
}

}  // namespace
}  // namespace zyk::model
