// Merging sectors, removing and finding lines.
#include "model/sector_ops.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/run_end.h"

namespace zyk::model {
namespace {

struct Line {
  int x1, y1, x2, y2, sector;
};

// Builds a list whose head is the first line given.
LineNode* List(SectorTable& t, std::vector<Line> lines) {
  LineNode* head = nullptr;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    LineNode* n = t.NewLine();
    n->p1 = {static_cast<std::int16_t>(it->x1), static_cast<std::int16_t>(it->y1)};
    n->p2 = {static_cast<std::int16_t>(it->x2), static_cast<std::int16_t>(it->y2)};
    n->sector = it->sector;
    n->next = head;
    head = n;
  }
  return head;
}

std::vector<Line> Lines(const LineNode* n) {
  std::vector<Line> out;
  for (; n != nullptr; n = n->next) out.push_back({n->p1.x, n->p1.y, n->p2.x, n->p2.y, n->sector});
  return out;
}

bool operator==(const Line& a, const Line& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.sector == b.sector;
}

// Three sectors in a row: 0 | 1 | 2, joined by portals at x = 10 and x = 20.
// Sector 1 also has a portal to 2 at x = 20 in two pieces.
struct Row {
  SectorTable t{3};
  Row() {
    t[0].walls = List(t, {{0, 0, 0, 10, 0}});
    t[0].portals = List(t, {{10, 10, 10, 0, 1}});
    t[1].walls = List(t, {{10, 0, 20, 0, 1}});
    t[1].portals = List(t, {{10, 0, 10, 10, 0}, {20, 10, 20, 5, 2}, {20, 5, 20, 0, 2}});
    t[2].portals = List(t, {{20, 0, 20, 5, 1}, {20, 5, 20, 10, 1}});
  }
};

TEST(SectorOpsTest, MergeRetargetsNeighboursAndDropsInnerPortals) {
  Row r;
  MergeSector(r.t, 1, 0);
  EXPECT_EQ(r.t[1].mergedInto, 0);
  EXPECT_EQ(r.t[0].groupSize, 2);
  EXPECT_EQ(r.t[1].walls, nullptr);
  EXPECT_EQ(r.t[1].portals, nullptr);
  // Walls are appended in their order; the portal between 0 and 1 is gone
  // on both sides and 1's portals to 2 follow 0's.
  EXPECT_EQ(Lines(r.t[0].walls), (std::vector<Line>{{0, 0, 0, 10, 0}, {10, 0, 20, 0, 1}}));
  EXPECT_EQ(Lines(r.t[0].portals), (std::vector<Line>{{20, 10, 20, 5, 2}, {20, 5, 20, 0, 2}}));
  // Sector 2 now sees sector 0 through both twins.
  EXPECT_EQ(Lines(r.t[2].portals), (std::vector<Line>{{20, 0, 20, 5, 0}, {20, 5, 20, 10, 0}}));
}

TEST(SectorOpsTest, MergeIntoEmptyListsAndOfAnAlreadyMergedSector) {
  Row r;
  // 2 into 1: 2 has no walls, its portals all lead into 1.
  MergeSector(r.t, 2, 1);
  EXPECT_EQ(Lines(r.t[1].portals), (std::vector<Line>{{10, 0, 10, 10, 0}}));
  EXPECT_EQ(Lines(r.t[1].walls), (std::vector<Line>{{10, 0, 20, 0, 1}}));
  // Merging the merged sector again: lists empty, groupSize still adds.
  MergeSector(r.t, 2, 0);
  EXPECT_EQ(r.t[2].mergedInto, 0);
  EXPECT_EQ(r.t[0].groupSize, 2);
  // A sector into itself is ignored and never makes a list circular.
  MergeSector(r.t, 0, 0);
  EXPECT_EQ(r.t[0].mergedInto, -1);
  EXPECT_EQ(Lines(r.t[0].portals).size(), 1u);
}

TEST(SectorOpsTest, MissingTwinIsInternalError1) {
  Row r;
  r.t[2].portals = nullptr;  // the twins of 1's portals to 2 are gone
  try {
    MergeSector(r.t, 1, 0);
    FAIL();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status(), ExitStatus::kFailure);
    EXPECT_EQ(end.text().rfind("\n\r\n\rPlease report internal error number 1\r\n", 0), 0u);
    EXPECT_NE(end.text().find("If you also send me your wad I might be able to fix the problem."),
              std::string::npos);
  }
}

TEST(SectorOpsTest, RemoveAndFindMatchBothEndsInOrder) {
  SectorTable t(1);
  LineNode* list = List(t, {{0, 0, 5, 5, 1}, {5, 5, 0, 0, 2}, {0, 0, 5, 5, 3}});
  EXPECT_EQ(FindLine(list, {0, 0}, {5, 5})->sector, 1);
  EXPECT_EQ(FindLine(list, {5, 5}, {0, 0})->sector, 2);
  EXPECT_EQ(FindLine(list, {1, 1}, {5, 5}), nullptr);
  list = RemoveLine(t, list, {0, 0}, {5, 5});  // only the first match goes
  EXPECT_EQ(Lines(list), (std::vector<Line>{{5, 5, 0, 0, 2}, {0, 0, 5, 5, 3}}));
  list = RemoveLine(t, list, {9, 9}, {0, 0});  // no match: unchanged
  EXPECT_EQ(Lines(list).size(), 2u);
}

}  // namespace
}  // namespace zyk::model
