// The numbering of the lines that portals lie on.
#include "sight/line_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/compaction.h"
#include "sight_maps.h"

namespace zyk::sight {
namespace {

// The search stops a path that comes back to a line it crossed, either way
// round; the numbers must tell exactly those lines apart.
TEST(LineTableTest, APortalAndItsTwinShareTheNumberOfTheirLineAndNoOtherPortalDoes) {
  auto sectors = test::BuildModel(test::Grid(9, 8, 3));
  model::CompactLineLists(*sectors);
  const LineTable lines(*sectors);
  std::vector<const model::LineNode*> portals;
  for (std::int32_t s = 0; s < sectors->Count(); ++s) {
    for (const model::LineNode* p = (*sectors)[s].portals; p != nullptr; p = p->next) {
      portals.push_back(p);
    }
  }
  ASSERT_GT(portals.size(), 100u);
  std::set<std::int32_t> used;
  int twins = 0;
  for (std::size_t i = 0; i < portals.size(); ++i) {
    const auto a = static_cast<std::int32_t>(i);
    ASSERT_GE(lines.EdgeOf(a), 0);
    ASSERT_LT(lines.EdgeOf(a), lines.EdgeCount());
    used.insert(lines.EdgeOf(a));
    for (std::size_t j = i + 1; j < portals.size(); ++j) {
      const model::LineNode& p = *portals[i];
      const model::LineNode& q = *portals[j];
      const bool sameLine = (model::PointsEqual(p.p1, q.p1) && model::PointsEqual(p.p2, q.p2)) ||
                            (model::PointsEqual(p.p1, q.p2) && model::PointsEqual(p.p2, q.p1));
      twins += sameLine ? 1 : 0;
      EXPECT_EQ(lines.EdgeOf(a) == lines.EdgeOf(static_cast<std::int32_t>(j)), sameLine)
          << "portals " << i << " and " << j;
    }
  }
  EXPECT_GT(twins, 50);
  EXPECT_EQ(static_cast<std::int32_t>(used.size()), lines.EdgeCount());
}

}  // namespace
}  // namespace zyk::sight
