// Witnesses built from the search's evidence on small levels, checked against brute force.
#include "reject/witness.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "model/fine_geometry.h"
#include "witness_support.h"

namespace zyk::reject {
namespace {

using zyk::test::LevelBuilder;
using zyk::test::Point;

// The witness checked without the grid: the sector locator over every
// side of every line, and every line that stops sight.
bool BruteForceHolds(const std::vector<model::MapLine>& lines, const Witness& w) {
  model::SectorLocator locator;
  for (const model::MapLine& l : lines) {
    if (l.right >= 0) locator.Add(l.p1, l.p2, l.right);
    if (l.left >= 0) locator.Add(l.p2, l.p1, l.left);
    if (l.blocksSight && model::SegmentsMeet(w.a, w.b, model::FineOf(l.p1), model::FineOf(l.p2))) {
      return false;
    }
  }
  return locator.Locate(w.a) == w.from && locator.Locate(w.b) == w.to;
}

// Rooms 0 .. count-1 in a row, 100 units wide with 50 between them, room i
// joined to room i+1 by corridor count+i from y = 40 to 60.
LevelBuilder RoomsInARow(int count) {
  LevelBuilder level;
  for (int i = 0; i < count; ++i) {
    std::vector<Point> openings;
    if (i > 0) openings.insert(openings.end(), {{150 * i, 40}, {150 * i, 60}});
    if (i + 1 < count) openings.insert(openings.end(), {{150 * i + 100, 40}, {150 * i + 100, 60}});
    level.AddRoom(150 * i, 0, 150 * i + 100, 100, openings);
  }
  for (int i = 0; i + 1 < count; ++i) level.AddRoom(150 * i + 100, 40, 150 * i + 150, 60);
  return level;
}

LevelBuilder PillarHall() {
  LevelBuilder level;
  level.AddRoom(0, 0, 100, 300);
  const int middle = level.AddRoom(100, 0, 300, 300);
  level.AddRoom(300, 0, 400, 300);
  const Point c[4] = {{180, 130}, {220, 130}, {220, 170}, {180, 170}};
  for (int i = 0; i < 4; ++i) level.AddInnerWall(middle, c[i], c[(i + 1) % 4]);
  return level;
}

// Sectors along a bending strip, each a little turned against the last.
LevelBuilder ShallowBend() {
  LevelBuilder level;
  level.AddSector({{0, 0}, {0, 100}, {200, 100}, {200, 0}});
  level.AddSector({{200, 0}, {200, 100}, {400, 120}, {400, 20}});
  level.AddSector({{400, 20}, {400, 120}, {600, 140}, {600, 40}});
  level.AddSector({{600, 40}, {600, 140}, {800, 190}, {800, 90}});
  level.AddSector({{800, 90}, {800, 190}, {1000, 260}, {1000, 160}});
  return level;
}

TEST(WitnessTest, EverySightTheSearchShowsGetsAWitness) {
  const struct {
    const char* name;
    LevelBuilder level;
  } cases[] = {{"rooms in a row", RoomsInARow(6)},
               {"L-shaped corridor", zyk::test::LShapedCorridor()},
               {"pillar hall", PillarHall()},
               {"shallow bend", ShallowBend()}};
  int byLength[4] = {};
  for (const auto& c : cases) {
    const test::SweptLevel swept = test::Sweep(c.level);
    const WitnessFinder finder(swept.lines, swept.sectors->Count());
    for (const auto& [pair, evidence] : swept.evidence) {
      ASSERT_FALSE(swept.matrix->IsRejected(pair.first, pair.second)) << c.name;
      const std::optional<Witness> w = finder.Find(evidence);
      ASSERT_TRUE(w.has_value()) << c.name << ": " << pair.first << " -> " << pair.second
                                 << " at path length " << evidence.pathLength;
      EXPECT_EQ(w->from, pair.first);
      EXPECT_EQ(w->to, pair.second);
      EXPECT_TRUE(BruteForceHolds(swept.lines, *w))
          << c.name << ": " << pair.first << " -> " << pair.second;
      ++byLength[std::min(evidence.pathLength, 3)];
    }
  }
  EXPECT_GT(byLength[1], 10);
  EXPECT_GT(byLength[2], 10);
  EXPECT_GT(byLength[3], 15);
}

TEST(WitnessTest, SightThatAWallStopsGetsNoWitness) {
  // Evidence from the open level; the finder sees the level with the way
  // from room 1 to room 2 closed (corridor 5's end without the two-sided
  // flag, or a free-standing wall across corridor 5), so no pair across it
  // has a witness; pairs on one side keep theirs.
  const std::function<void(LevelBuilder&)> walls[] = {
      [](LevelBuilder& l) {
        l.SetNotTwoSided({250, 40}, {250, 60});
      },
      [](LevelBuilder& l) {
        l.AddInnerWall(5, {275, 60}, {275, 40});
      },
  };
  const test::SweptLevel open = test::Sweep(RoomsInARow(4));
  auto side = [](std::int32_t s) { return s == 0 || s == 1 || s == 4 ? 0 : s == 5 ? -1 : 1; };
  for (const auto& wall : walls) {
    LevelBuilder closed = RoomsInARow(4);
    wall(closed);
    const std::vector<model::MapLine> lines = test::LinesOf(closed);
    const WitnessFinder finder(lines, 7);
    int across = 0;
    for (const auto& [pair, evidence] : open.evidence) {
      const std::optional<Witness> w = finder.Find(evidence);
      if (w) {
        EXPECT_TRUE(BruteForceHolds(lines, *w));
      }
      const int a = side(pair.first), b = side(pair.second);
      if (a < 0 || b < 0) continue;
      EXPECT_EQ(w.has_value(), a == b) << pair.first << " -> " << pair.second;
      across += a != b ? 1 : 0;
    }
    EXPECT_GE(across, 8);
  }
}

// A grid of rooms with random openings and pillars.
LevelBuilder RandomRooms(std::mt19937_64& rng) {
  std::uniform_int_distribution<int> coin(0, 2), offset(5, 60), size(4, 30);
  LevelBuilder level;
  constexpr int kSide = 4, kRoom = 100;
  std::vector<std::vector<Point>> extra(kSide * kSide);
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      const int x = c * kRoom, y = r * kRoom;
      if (c + 1 < kSide && coin(rng) != 0) {
        const int lo = offset(rng), hi = lo + size(rng);
        extra[r * kSide + c].insert(extra[r * kSide + c].end(),
                                    {{x + kRoom, y + lo}, {x + kRoom, y + hi}});
        extra[r * kSide + c + 1].insert(extra[r * kSide + c + 1].end(),
                                        {{x + kRoom, y + lo}, {x + kRoom, y + hi}});
      }
      if (r + 1 < kSide && coin(rng) != 0) {
        const int lo = offset(rng), hi = lo + size(rng);
        extra[r * kSide + c].insert(extra[r * kSide + c].end(),
                                    {{x + lo, y + kRoom}, {x + hi, y + kRoom}});
        extra[(r + 1) * kSide + c].insert(extra[(r + 1) * kSide + c].end(),
                                          {{x + lo, y + kRoom}, {x + hi, y + kRoom}});
      }
    }
  }
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) {
      const int s = level.AddRoom(c * kRoom, r * kRoom, c * kRoom + kRoom, r * kRoom + kRoom,
                                  extra[r * kSide + c]);
      if (coin(rng) == 0) {
        const int px = c * kRoom + offset(rng) + 10, py = r * kRoom + offset(rng) + 10,
                  side = size(rng) / 3 + 1;
        const Point p[4] = {{px, py}, {px + side, py}, {px + side, py + side}, {px, py + side}};
        for (int i = 0; i < 4; ++i) level.AddInnerWall(s, p[(i + 1) % 4], p[i]);
      }
    }
  }
  return level;
}

TEST(WitnessTest, WitnessesOnRandomLevelsNeverMeetAWall) {
  std::mt19937_64 rng(3);
  std::uniform_int_distribution<int> jitter(-300, 300);
  int found = 0, tried = 0;  // with moved corners
  for (int round = 0; round < 4; ++round) {
    const test::SweptLevel swept = test::Sweep(RandomRooms(rng));
    const WitnessFinder finder(swept.lines, swept.sectors->Count());
    for (const auto& [pair, evidence] : swept.evidence) {
      // The evidence as the search gave it, and with its window's corners
      // moved at random: whatever the candidates, a witness must hold.
      SightEvidence moved = evidence;
      for (model::MapPoint* p :
           {&moved.nearLeft, &moved.nearRight, &moved.farLeft, &moved.farRight}) {
        *p = {static_cast<std::int16_t>(p->x + jitter(rng)),
              static_cast<std::int16_t>(p->y + jitter(rng))};
      }
      const std::optional<Witness> w = finder.Find(evidence);
      ASSERT_TRUE(w.has_value()) << pair.first << " -> " << pair.second;
      ASSERT_TRUE(BruteForceHolds(swept.lines, *w)) << pair.first << " -> " << pair.second;
      ++tried;
      const std::optional<Witness> other = finder.Find(moved);
      if (!other) continue;
      ++found;
      ASSERT_TRUE(BruteForceHolds(swept.lines, *other)) << pair.first << " -> " << pair.second;
    }
  }
  EXPECT_GT(found, tried / 4);
  EXPECT_LT(found, tried);
}

}  // namespace
}  // namespace zyk::reject
