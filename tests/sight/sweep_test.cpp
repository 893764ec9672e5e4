// The sweep on small generated levels whose answers are known by construction.
#include "sight/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sight/search_state.h"
#include "sight_maps.h"

namespace zyk::sight {
namespace {

using test::Rows;
using test::SweepOptions;
using zyk::test::LevelBuilder;

TEST(SweepTest, RoomsJoinedByAnOpeningSeeEachOther) {
  LevelBuilder level;
  level.AddRoom(0, 0, 100, 100, {{100, 40}, {100, 60}});
  level.AddRoom(100, 40, 150, 60);
  level.AddRoom(150, 0, 250, 100, {{150, 40}, {150, 60}});
  EXPECT_EQ(Rows(*test::Sweep(level)), "000 000 000");
}

TEST(SweepTest, LShapedCorridorHidesItsFarEndsOnly) {
  const auto m = test::Sweep(zyk::test::LShapedCorridor());
  EXPECT_TRUE(m->IsRejected(0, 4));
  EXPECT_TRUE(m->IsRejected(4, 0));
  // Grazing lines past the inner corner: (90,1) to (249,60) and (199,45) to (249,157).
  for (auto [a, b] : {std::pair{0, 3}, std::pair{1, 4}}) {
    EXPECT_FALSE(m->IsRejected(a, b)) << a << "->" << b;
    EXPECT_FALSE(m->IsRejected(b, a)) << b << "->" << a;
  }
}

TEST(SweepTest, RoomsAroundAShallowBendSeeEachOther) {
  LevelBuilder level;
  level.AddSector({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
  level.AddSector({{200, 0}, {200, 100}, {400, 120}, {400, 20}});
  level.AddSector({{400, 20}, {400, 120}, {600, 140}, {600, 40}});
  EXPECT_EQ(Rows(*test::Sweep(level)), "000 000 000");
}

TEST(SweepTest, PillarDoesNotHideWhatIsBesideIt) {
  LevelBuilder level;
  level.AddRoom(0, 0, 100, 300);
  const int middle = level.AddRoom(100, 0, 300, 300);
  level.AddRoom(300, 0, 400, 300);
  // A square pillar in the middle room, its outside on the right of each side.
  const zyk::test::Point c[4] = {{180, 130}, {220, 130}, {220, 170}, {180, 170}};
  for (int i = 0; i < 4; ++i) level.AddInnerWall(middle, c[i], c[(i + 1) % 4]);
  EXPECT_EQ(Rows(*test::Sweep(level)), "000 000 000");
}

TEST(SweepTest, WindowExactlyEdgeOnIsNotLookedThrough) {
  // V below the left half of T, U below its right half; V and U are parted
  // by a blocking line, so every line between them runs below y = 0, where
  // T's window into U lies exactly edge-on to V's source line.
  LevelBuilder level;
  level.AddRoom(0, -100, 100, 0);             // 0: V
  level.AddRoom(0, 0, 200, 100, {{100, 0}});  // 1: T
  level.AddRoom(100, -100, 200, 0);           // 2: U
  level.SetNotTwoSided({100, -100}, {100, 0});
  EXPECT_EQ(Rows(*test::Sweep(level)), "001 000 100");
}

TEST(SweepTest, DoorLimitStopsAtClosedSectors) {
  LevelBuilder level;
  level.AddRoom(0, 0, 100, 100);
  level.AddRoom(100, 0, 150, 100, {}, 0, 0);  // 1: a shut door
  level.AddRoom(150, 0, 250, 100);
  level.AddRoom(250, 0, 350, 100);
  // Sight lines run straight through all four rooms: they must not mark
  // what the door limit keeps the search from.
  for (const bool lines : {false, true}) {
    SCOPED_TRACE(lines);
    SweepOptions options;
    options.prune = options.sightLines = lines;
    options.limits.doorLimit = 1;
    // The door itself is seen; nothing beyond it. From the door, only the
    // sectors across its own lines.
    EXPECT_EQ(Rows(*test::Sweep(level, options)), "0011 0001 1000 1100");
    options.limits.doorLimit = 2;
    EXPECT_EQ(Rows(*test::Sweep(level, options)), "0000 0000 0000 0000");
  }
}

TEST(SweepTest, SightRuleClosesALineWhileItsPortalIsCrossed) {
  LevelBuilder level;
  for (int i = 0; i < 4; ++i) level.AddRoom(100 * i, 0, 100 * i + 100, 100);
  SweepOptions options;
  options.edit = [](model::SectorTable& sectors) {
    // While sight crosses from room 1 into room 2, room 2's line into room 3 is closed.
    model::SightRule rule;
    rule.keyP1 = {200, 100};
    rule.keyP2 = {200, 0};
    rule.lineA = {true, {300, 100}, {300, 0}, 2};
    sectors[1].sightRules.push_back(rule);
  };
  EXPECT_EQ(Rows(*test::Sweep(level, options)), "0001 0001 0000 0000");
}

// On each fixture level every pair is joined by a clear straight line; the
// search without the narrow mends rejects exactly the pair from sector 0
// to the last sector, and the fixture's own mend alone is enough.
TEST(SweepTest, EachFixtureLevelIsMendedByItsOwnMend) {
  enum Mend { kJunctions, kBehindEntry, kFanHead, kRow46 };
  const struct {
    const char* file;
    Mend mend;
  } fixtures[] = {{"joined-window.wad", kJunctions},
                  {"joined-rule1.wad", kJunctions},
                  {"fan-tie.wad", kFanHead},
                  {"classify-behind.wad", kBehindEntry},
                  {"row46.wad", kRow46}};
  for (const auto& f : fixtures) {
    SweepOptions none;
    none.compaction.keepJunctions = false;
    none.limits.mends = {false, false, false};
    SweepOptions own = none;
    own.compaction.keepJunctions = f.mend == kJunctions;
    own.limits.mends.passLinesBehindEntry = f.mend == kBehindEntry;
    own.limits.mends.fanExcludesOppositeHead = f.mend == kFanHead;
    own.limits.mends.wallAcrossBlocksOnEitherEnd = f.mend == kRow46;
    const std::string path = std::string(ZYK_FIXTURES_DIR) + "/" + f.file;
    for (const SweepOptions* options : {&none, &own}) {
      auto sectors = test::LoadModel(path);
      const std::int32_t last = sectors->Count() - 1;
      const auto m = test::Sweep(*sectors, *options);
      std::string expected = Rows(model::RejectMatrix(m->SectorCount()));
      std::replace(expected.begin(), expected.end(), '1', '0');
      if (options == &none) expected[last] = '1';
      EXPECT_EQ(Rows(*m), expected)
          << f.file << (options == &none ? " without mends" : " with its mend");
    }
  }
}

}  // namespace
}  // namespace zyk::sight
