// Sector groups, the wall filter and the representatives left by preprocessing.
#include "reject/preprocess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::reject {
namespace {

using model::LineNode;
using model::MapPoint;
using model::SectorTable;

MapPoint Pt(int x, int y) { return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

LineNode Line(int x1, int y1, int x2, int y2) {
  LineNode n;
  n.p1 = Pt(x1, y1);
  n.p2 = Pt(x2, y2);
  return n;
}

// A level model made in code. Lines are pushed at the heads of the lists,
// as the model builder does, so the last line added comes first.
struct Model {
  SectorTable t;
  explicit Model(int count) : t(count) {}

  LineNode* Push(LineNode*& head, MapPoint a, MapPoint b, int sector) {
    LineNode* n = t.NewLine();
    n->p1 = a;
    n->p2 = b;
    n->sector = sector;
    n->next = head;
    head = n;
    return n;
  }
  // A wall of s running from a to b with s on its right.
  void Wall(int s, MapPoint a, MapPoint b) { Push(t[s].walls, a, b, s); }
  // A two-sided line with s on the right of a->b and o on the other side.
  void Portal(int s, int o, MapPoint a, MapPoint b) {
    Push(t[s].portals, a, b, o);
    Push(t[o].portals, b, a, s);
  }
  // The four sides of the clockwise square (x0,y0)-(x1,y1) of sector s
  // (west, north, east, south): a wall where `beyond` is -1, nothing where it
  // is -2 (the neighbour's square made that portal), else a portal into it.
  void Square(int s, int x0, int y0, int x1, int y1, std::vector<int> beyond) {
    const MapPoint c[4] = {Pt(x0, y0), Pt(x0, y1), Pt(x1, y1), Pt(x1, y0)};
    for (int side = 0; side < 4; ++side) {
      if (beyond[side] == -1) {
        Wall(s, c[side], c[(side + 1) % 4]);
      } else if (beyond[side] >= 0) {
        Portal(s, beyond[side], c[side], c[(side + 1) % 4]);
      }
    }
  }

  std::vector<int> MergedInto() const {
    std::vector<int> out;
    for (int i = 0; i < t.Count(); ++i) out.push_back(t[i].mergedInto);
    return out;
  }
};

int Count(const LineNode* n) {
  int count = 0;
  for (; n != nullptr; n = n->next) ++count;
  return count;
}

// The square sector (0,0)-(10,10) with portal P on its south side and Q on
// its north side, both running with the sector on their right.
TEST(WallMayBlockTest, WorkedSquare) {
  const LineNode p = Line(8, 0, 2, 0);
  const LineNode q = Line(2, 10, 8, 10);
  struct Case {
    const char* what;
    LineNode wall;
    bool blocks;
  } const cases[] = {
      {"both ends inside the corridor (5, 5)", Line(4, 4, 6, 4), true},
      {"left of the corridor into it (4, 5)", Line(0, 5, 3, 5), true},
      {"across the corridor (4, 6)", Line(0, 5, 10, 5), true},
      {"the west side (4, 4)", Line(0, 0, 0, 10), false},
      {"touching the corridor's left edge (4, 4)", Line(0, 5, 2, 5), false},
      {"touching the right edge (6, 6)", Line(8, 5, 10, 5), false},
      {"beyond Q (1, 3)", Line(0, 12, 10, 12), false},
      {"behind P (7, 9)", Line(0, -2, 10, -2), false},
      // Diagonals from beyond one corner to behind the other: they block
      // when they pass between the corridor's corners.
      {"diagonal between the corners (1, 9)", Line(0, 12, 10, -2), true},
      {"diagonal outside the corners (1, 9)", Line(-4, 12, 4, -10), false},
      {"diagonal between the corners (3, 7)", Line(10, 12, 0, -2), true},
      {"diagonal outside the corners (3, 7)", Line(14, 12, 6, -10), false},
      // From the left, between the lines, to behind P on the right: it
      // blocks when it passes P's east end on the corridor's side; a line
      // through that end exactly counts as passing it outside.
      {"passing P's east end inside (4, 9)", Line(0, 6, 12, -2), true},
      {"line through P's east end (4, 9)", Line(0, 4, 12, -2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WallMayBlock(c.wall, p, q), c.blocks);
    const LineNode reversed = Line(c.wall.p2.x, c.wall.p2.y, c.wall.p1.x, c.wall.p1.y);
    EXPECT_EQ(WallMayBlock(reversed, p, q), c.blocks) << "wall reversed";
    EXPECT_EQ(WallMayBlock(c.wall, q, p), c.blocks) << "P and Q exchanged";
  }
}

TEST(WallMayBlockTest, NoCorridorWhenPLiesOnOrBeyondQsLine) {
  const LineNode wall = Line(4, 4, 6, 4);
  // Two portals on the same side: P lies on Q's line.
  EXPECT_FALSE(WallMayBlock(wall, Line(4, 0, 2, 0), Line(8, 0, 6, 0)));
  // P beyond Q: Q faces away from P.
  EXPECT_FALSE(WallMayBlock(wall, Line(2, 12, 8, 12), Line(2, 10, 8, 10)));
}

TEST(FilterWallsTest, KeepsOnlyWallsThatMayBlockInTheirOrder) {
  Model m(3);
  // Portals P (south) and Q (north) of sector 0, Q first in the list.
  m.Portal(0, 1, Pt(8, 0), Pt(2, 0));
  m.Portal(0, 2, Pt(2, 10), Pt(8, 10));
  m.Wall(0, Pt(0, 5), Pt(3, 5));     // blocks
  m.Wall(0, Pt(0, 0), Pt(0, 10));    // the west side: never in the way
  m.Wall(0, Pt(4, 4), Pt(6, 4));     // blocks
  m.Wall(0, Pt(10, 10), Pt(10, 0));  // the east side
  LineNode* walls = FilterWalls(m.t, m.t[0].walls, m.t[0].portals);
  ASSERT_EQ(Count(walls), 2);
  EXPECT_EQ(walls->p1.x, 4);
  EXPECT_EQ(walls->next->p1.x, 0);
  EXPECT_EQ(walls->next->p1.y, 5);

  // With a single portal no line of sight crosses the sector.
  Model one(2);
  one.Square(0, 0, 0, 10, 10, {-1, -1, -1, 1});
  one.Wall(0, Pt(4, 4), Pt(6, 4));
  EXPECT_EQ(FilterWalls(one.t, one.t[0].walls, one.t[0].portals), nullptr);
}

// Room 0 (0,0)-(30,30) holds the open patch 1 (10,10)-(20,20), which holds
// the open patch 2 (13,13)-(17,17); room 3 (30,0)-(40,30) lies east of room 0.
// The patches have no walls; the rooms have.
void RoomsWithPatches(Model& m) {
  m.Square(0, 0, 0, 30, 30, {-1, -1, 3, -1});
  m.Square(3, 30, 0, 40, 30, {-2, -1, -1, -1});
  m.Square(1, 10, 10, 20, 20, {0, 0, 0, 0});
  m.Square(2, 13, 13, 17, 17, {1, 1, 1, 1});
}

TEST(PreprocessTest, OpenSectorsAreAbsorbedAtEveryLevelAndGroupsFromLevelTwo) {
  struct Case {
    int level;
    std::vector<int> mergedInto;
  } const cases[] = {
      // Only sectors without walls join a neighbour; patch 2 is found once
      // patch 1's portals have become room 0's.
      {0, {-1, 0, 0, -1}},
      {1, {-1, 0, 0, -1}},
      // Groups: room 3 joins room 0, the absorbed patches not counting.
      {2, {-1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Model m(4);
    RoomsWithPatches(m);
    Preprocess(m.t, static_cast<std::uint8_t>(c.level));
    EXPECT_EQ(m.MergedInto(), c.mergedInto);
    for (int i = 1; i < 4; ++i) {
      if (c.mergedInto[i] < 0) continue;
      EXPECT_EQ(m.t[i].portals, nullptr);
      EXPECT_EQ(m.t[i].walls, nullptr);
    }
  }
}

TEST(PreprocessTest, UnmergeableSectorsNeitherAbsorbNorAreAbsorbed) {
  struct Case {
    int unmergeable;
    std::vector<int> mergedInto;
  } const cases[] = {
      // Patch 1 stays, and so does patch 2 behind it; room 3 still joins 0.
      {1, {-1, -1, -1, 0}},
      // Room 0 takes nobody: patch 1 absorbs patch 2 and can reach no one
      // else; room 3 touches only room 0.
      {0, {-1, -1, 1, -1}},
      {3, {-1, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unmergeable);
    Model m(4);
    RoomsWithPatches(m);
    m.t[c.unmergeable].mergeable = false;
    Preprocess(m.t, 4);
    EXPECT_EQ(m.MergedInto(), c.mergedInto);
  }
}

// Rooms 0 | 1 | 2 in a row, each 10 wide, all with walls.
void ThreeRooms(Model& m) {
  m.Square(0, 0, 0, 10, 10, {-1, -1, 1, -1});
  m.Square(1, 10, 0, 20, 10, {-2, -1, 2, -1});
  m.Square(2, 20, 0, 30, 10, {-2, -1, -1, -1});
}

TEST(PreprocessTest, ThreeRoomsInARowAtLevelTwo) {
  Model m(3);
  ThreeRooms(m);
  Preprocess(m.t, 2);
  // Room 0 takes room 1; room 2 then faces a group of two and stays alone.
  EXPECT_EQ(m.MergedInto(), (std::vector<int>{-1, 0, -1}));
  EXPECT_EQ(m.t[0].groupSize, 2);
  EXPECT_EQ(m.t[2].groupSize, 1);
  ASSERT_NE(m.t[2].portals, nullptr);
  EXPECT_EQ(m.t[2].portals->sector, 0);

  Model big(3);
  ThreeRooms(big);
  Preprocess(big.t, 3);
  EXPECT_EQ(big.MergedInto(), (std::vector<int>{-1, 0, 0}));
}

TEST(PreprocessTest, GroupsTakeTheFirstFittingPortalInListOrder) {
  // Room 0 with room 1 north and room 2 east; the east portal is added
  // last, so it heads room 0's list and room 2 is taken, not room 1.
  Model m(3);
  m.Square(0, 0, 0, 10, 10, {-1, 1, 2, -1});
  m.Square(1, 0, 10, 10, 20, {-1, -1, -1, -2});
  m.Square(2, 10, 0, 20, 10, {-2, -1, -1, -1});
  ASSERT_EQ(m.t[0].portals->sector, 2);
  Preprocess(m.t, 2);
  EXPECT_EQ(m.MergedInto(), (std::vector<int>{-1, -1, 0}));
}

TEST(PreprocessTest, ChainOfMergesEndsAtItsRepresentative) {
  // Room 1 holds the open patch 2 and lies east of room 0: pass 1 merges the
  // patch into room 1, pass 2 room 1 into room 0.
  Model m(3);
  m.Square(0, 0, 0, 10, 10, {-1, -1, 1, -1});
  m.Square(1, 10, 0, 30, 10, {-2, -1, -1, -1});
  m.Square(2, 15, 3, 20, 7, {1, 1, 1, 1});
  Preprocess(m.t, 4);
  EXPECT_EQ(m.MergedInto(), (std::vector<int>{-1, 0, 0}));
}

TEST(PreprocessTest, WallsThatCannotBlockAreDropped) {
  // Three rooms in a row at level 1 stay apart. The middle room has two
  // portals facing each other: its north and south walls run along the
  // corridor's edges and go. The end rooms have one portal each.
  Model m(3);
  ThreeRooms(m);
  m.Wall(1, Pt(12, 5), Pt(18, 5));  // a free-standing wall across the room
  Preprocess(m.t, 1);
  EXPECT_EQ(m.MergedInto(), (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(m.t[0].walls, nullptr);
  EXPECT_EQ(m.t[2].walls, nullptr);
  ASSERT_EQ(Count(m.t[1].walls), 1);
  EXPECT_EQ(m.t[1].walls->p1.x, 12);
}

// Runs zyk on `wad` with the options and returns the written REJECT as rows
// of '0' (seen) and '1' (rejected), one row per viewing sector.
std::string RejectRows(const std::string& wad, int sectors, std::vector<std::string> options) {
  test::TempDir dir;
  std::vector<std::string> args = {wad, dir.File("out.wad"), "-nomap"};
  args.insert(args.end(), options.begin(), options.end());
  const test::RunResult run = test::RunZyk(args, dir.path());
  EXPECT_EQ(run.status, 0) << run.output;
  const test::Bytes out = test::ReadFile(dir.File("out.wad"));
  return test::RejectRows(out, sectors);
}

TEST(PreprocessRunTest, MergingCoarsensTheTableAndShutDoorsStayApart) {
  // Rooms 0 to 3 in a row; room 2 is shut (floor = ceiling). With a door
  // limit of 1 a path stops before a shut room unless it is the first
  // sector across the line it starts from.
  test::TempDir dir;
  test::LevelBuilder level;
  for (int i = 0; i < 4; ++i)
    level.AddRoom(100 * i, 0, 100 * i + 100, 100, {}, 0, i == 2 ? 0 : 128);
  test::WadBuilder wad;
  wad.AddLevel("MAP01", level);
  wad.Write(dir.File("row.wad"));
  struct Case {
    std::vector<std::string> options;
    std::string rows;
  } const cases[] = {
      {{"-perfect", "-door", "1"}, "0011 0001 1000 1100"},
      // No sector is open, so level 1 merges nothing: the walls dropped do
      // not change the table.
      {{"-preprocess", "1", "-door", "1"}, "0011 0001 1000 1100"},
      // The shut room may not merge; rooms 0 and 1 form a group searched
      // from the line into room 2, so room 0 now sees room 2 too. Rooms 2
      // and 3 stay apart.
      {{"-door", "1"}, "0001 0001 0000 1100"},
  };
  for (const Case& c : cases) {
    std::string options;
    for (const std::string& o : c.options) options += o + " ";
    EXPECT_EQ(RejectRows(dir.File("row.wad"), 4, c.options), c.rows) << options;
  }
}

}  // namespace
}  // namespace zyk::reject
