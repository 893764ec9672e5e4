// The search's pruning: exact line equations, might-see sets, and pruned
// sweeps that mark exactly what unpruned ones mark; and the kept wall walks
// and portal lists, which mark the same however they are kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/geometry.h"
#include "sight/box_reaches.h"
#include "sight/line_table.h"
#include "sight/might_see.h"
#include "sight/program_store.h"
#include "sight/search_state.h"
#include "sight/wall_program.h"
#include "sight_maps.h"

namespace zyk::sight {
namespace {

using model::CorridorAsideOfLine;
using model::CorridorClassifier;
using model::CorridorRegion;
using model::Cross;
using model::LineEquation;
using model::MapPoint;
using zyk::test::LevelBuilder;
using zyk::test::Point;

// The corridor region of X written out with cross products alone, the
// classifier's reference: codes 1..9 run through the rows (beyond the exit,
// between the lines, behind the entry) and in each the columns (left,
// inside, right); the degenerate corridors add or drop one boundary's term
// and rename a few codes.
CorridorRegion ReferenceRegion(MapPoint a, MapPoint b, MapPoint k, MapPoint m, MapPoint x) {
  const int insideLeft = Cross(a, k, x) < 0 ? 1 : 0;
  const int outsideRight = Cross(b, m, x) <= 0 ? 1 : 0;
  const int beforeExit = Cross(k, m, x) <= 0 ? 1 : 0;
  const int behindEntry = Cross(a, b, x) < 0 ? 1 : 0;
  int code = 0;
  if (Cross(b, m, k) <= 0) {
    code = 1 + insideLeft + 3 * beforeExit + 3 * behindEntry;
    if (code == 5 && Cross(m, k, x) < 0) code = 9;
  } else if (Cross(a, m, k) <= 0) {
    code = 1 + outsideRight + 4 * beforeExit + 3 * behindEntry;
    if (code == 4) code = 7;
  } else if (Cross(b, k, a) <= 0) {
    code = 1 + outsideRight + 4 * beforeExit + 3 * behindEntry;
    if (code == 4) code = 7;
    if (code == 2) code = 3;
  } else if (Cross(a, b, m) <= 0) {
    code = 1 + insideLeft + 3 * beforeExit + 4 * behindEntry;
    if (code == 6) code = 3;
  } else {
    code = 1 + insideLeft + outsideRight + 3 * beforeExit + 3 * behindEntry;
  }
  using enum CorridorRegion;
  static constexpr CorridorRegion kByCode[] = {kBeyondLeft,  kBeyondInside,  kBeyondRight,
                                               kBetweenLeft, kBetweenInside, kBetweenRight,
                                               kBehindLeft,  kBehindInside,  kBehindRight};
  return kByCode[code - 1];
}

TEST(PruningTest, LineEquationAndClassifierEqualTheCrossProducts) {
  // Regular, degenerate (of every shape, with the corner on the line and
  // past it, and with end lines crossing so that points lie behind the entry
  // and beyond the exit at once) and extreme corridors, with points on and
  // off every boundary.
  const MapPoint corridors[][4] = {
      {{0, 0}, {0, 2}, {-2, 0}, {-2, 2}},
      {{0, 0}, {0, 2}, {-3, 0}, {0, 2}},
      {{0, 0}, {0, 2}, {0, 0}, {-2, 3}},
      {{0, 0}, {0, 2}, {1, -1}, {-2, 5}},
      {{0, 0}, {0, 2}, {-2, 1}, {1, 1}},
      {{-32768, -32768}, {-32768, 32767}, {32767, -32768}, {32767, 32767}},
      {{0, 0}, {0, 2}, {0, -1}, {-3, 3}},
      {{0, 0}, {0, 2}, {1, -2}, {-3, 3}},
      {{0, 0}, {0, 2}, {-3, -1}, {0, 3}},
      {{0, 0}, {0, 2}, {-3, -1}, {1, 4}},
      {{0, 0}, {0, 2}, {-4, -5}, {-3, -5}},
      {{0, 0}, {0, 2}, {2, -1}, {1, 0}},
      {{0, 0}, {0, 2}, {0, 3}, {1, 2}},
  };
  std::mt19937 random(7);
  std::uniform_int_distribution<int> small(-6, 6);
  std::uniform_int_distribution<int> any(-32768, 32767);
  for (const auto& c : corridors) {
    const CorridorClassifier classifier(c[0], c[1], c[2], c[3]);
    for (int i = 0; i < 4000; ++i) {
      const bool wide = i % 2 == 1;
      const MapPoint x{static_cast<std::int16_t>(wide ? any(random) : small(random)),
                       static_cast<std::int16_t>(wide ? any(random) : small(random))};
      ASSERT_EQ(classifier.Classify(x), ReferenceRegion(c[0], c[1], c[2], c[3], x))
          << x.x << "," << x.y;
      const LineEquation line(c[0], c[2]);
      ASSERT_EQ(line(x), Cross(c[0], c[2], x));
      ASSERT_EQ(CorridorAsideOfLine(LineEquation(x, c[1]), c[0], c[2], c[3], c[1]),
                CorridorAsideOfLine(x, c[1], c[0], c[2], c[3], c[1]));
    }
  }
}

TEST(PruningTest, MightSeeFollowsPortalsAheadOnly) {
  // Four rooms in a row, and a fifth above the third.
  LevelBuilder level;
  level.AddRoom(0, 0, 100, 100);
  level.AddRoom(100, 0, 200, 100);
  level.AddRoom(200, 0, 300, 100, {{200, 100}});
  level.AddRoom(300, 0, 400, 100);
  level.AddRoom(200, 100, 300, 200);
  auto sectors = test::BuildModel(level);
  model::CompactLineLists(*sectors);
  const MightSee mightSee(*sectors, std::size_t{1} << 20, 2);
  ASSERT_TRUE(mightSee.Enabled());
  auto set = [&](std::int32_t from, std::int32_t to) {
    std::int32_t index = mightSee.FirstPortal(from);
    for (const model::LineNode* p = (*sectors)[from].portals; p->sector != to; p = p->next) ++index;
    std::string members;
    for (std::int32_t s = 0; s < sectors->Count(); ++s) {
      if ((mightSee.Set(index)[s / 64] >> (s % 64)) & 1u) members += std::to_string(s);
    }
    return members;
  };
  // The portal's own twin lies on its line, which the inclusive tests keep,
  // so the sector it leaves is in its set too.
  EXPECT_EQ(set(0, 1), "01234");  // eastwards: everything beyond x = 100
  EXPECT_EQ(set(1, 0), "01");     // westwards: nothing beyond room 0, not rooms 2 to 4
  EXPECT_EQ(set(2, 1), "0124");   // room 4's opening touches x = 200 at its corner
  EXPECT_EQ(set(4, 2), "01234");  // south from room 4: the whole row
}

TEST(PruningTest, ASectorIsEnteredOnlyThroughOneOfItsPortals) {
  // Room 1 lies above room 0 and opens onto it along y = 100 only.
  LevelBuilder level;
  level.AddRoom(0, 0, 100, 100);
  level.AddRoom(0, 100, 100, 200);
  auto sectors = test::BuildModel(level);
  model::CompactLineLists(*sectors);
  const MightSee mightSee(*sectors, std::size_t{1} << 20, 1);
  ASSERT_TRUE(mightSee.Enabled());
  const std::uint64_t room1 = 2, all = ~std::uint64_t{0};
  struct Case {
    std::int16_t y;
    bool reaches;
  };
  // The half-plane y >= c: room 1's box reaches into it up to c = 200, its
  // opening only up to c = 100.
  for (const Case c : {Case{50, true}, Case{100, true}, Case{101, false}, Case{200, false}}) {
    const HalfPlane plane{{0, c.y}, {1, c.y}};
    EXPECT_EQ(AnyBoxReaches(mightSee, &room1, &all, &plane, 1), c.reaches) << c.y;
  }
}

TEST(PruningTest, BoxTestHintsDoNotChangeTheAnswer) {
  // Random half-planes through a grid of rooms, random sets of sectors, and
  // hints kept from call to call: the answer equals the one without hints.
  auto sectors = test::BuildModel(test::Grid(9, 8, 5));
  model::CompactLineLists(*sectors);
  const MightSee mightSee(*sectors, std::size_t{1} << 20, 1);
  ASSERT_TRUE(mightSee.Enabled());
  std::vector<std::int32_t> hints(mightSee.HintWords(), 0);
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> coordinate(-64, 9 * 64 + 64);
  std::vector<std::uint64_t> set(mightSee.Words()), still(mightSee.Words());
  int reached = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    for (std::size_t i = 0; i < set.size(); ++i) {
      set[i] = random() | random();  // most sectors, so that hints are met often
      still[i] = trial % 3 == 0 ? ~std::uint64_t{0} : random() | random();
    }
    // No bit beyond the last sector, as in the search's open sets.
    if (const int tail = sectors->Count() % 64; tail != 0) {
      still.back() &= (std::uint64_t{1} << tail) - 1;
    }
    HalfPlane planes[kMaxHalfPlanes];
    const int count = 1 + trial % kMaxHalfPlanes;
    for (int h = 0; h < count; ++h) {
      auto point = [&] {
        return MapPoint{static_cast<std::int16_t>(coordinate(random)),
                        static_cast<std::int16_t>(coordinate(random))};
      };
      planes[h] = {point(), point()};
    }
    const bool plain = AnyBoxReaches(mightSee, set.data(), still.data(), planes, count);
    ASSERT_EQ(AnyBoxReaches(mightSee, set.data(), still.data(), planes, count, hints.data()), plain)
        << "trial " << trial;
    reached += plain ? 1 : 0;
  }
  // Both answers are met often.
  EXPECT_GT(reached, 2000);
  EXPECT_LT(reached, 18000);
}

// A hall with `rooms` openings in each of its lower and upper walls, each
// into a room of its own, rooms side by side sharing walls: with 40, the
// hall has more portals than one 64-bit word of the flood's bits holds.
LevelBuilder ManyOpenings(int rooms = 40) {
  LevelBuilder level;
  const int width = 32, depth = 256;
  std::vector<Point> onEdges;
  for (int r = 0; r < rooms; ++r) {
    for (const int y : {0, depth}) {
      onEdges.insert(onEdges.end(), {{r * width + 8, y}, {r * width + 24, y}});
    }
  }
  level.AddRoom(0, 0, rooms * width, depth, onEdges);
  for (int r = 0; r < rooms; ++r) {
    const int x0 = r * width, x1 = x0 + width;
    level.AddRoom(x0, -64, x1, 0, {{x0 + 8, 0}, {x0 + 24, 0}});
    level.AddRoom(x0, depth, x1, depth + 64, {{x0 + 8, depth}, {x0 + 24, depth}});
    for (const int y : {0, depth}) {
      level.SetNotTwoSided({x0, y}, {x0 + 8, y});
      level.SetNotTwoSided({x0 + 24, y}, {x1, y});
    }
    level.SetNotTwoSided({x1, -64}, {x1, 0});
    level.SetNotTwoSided({x1, depth}, {x1, depth + 64});
  }
  return level;
}

// The might-see sets by a plain flood that tests every pair of portals
// with cross products, one string of member sectors per portal.
std::vector<std::string> PlainMightSee(const model::SectorTable& sectors) {
  std::vector<const model::LineNode*> portals;
  std::vector<std::size_t> first;
  for (std::int32_t s = 0; s < sectors.Count(); ++s) {
    first.push_back(portals.size());
    for (const model::LineNode* p = sectors[s].portals; p != nullptr; p = p->next) {
      portals.push_back(p);
    }
  }
  first.push_back(portals.size());
  auto mayFollow = [](const model::LineNode& q, const model::LineNode& r) {
    return (Cross(q.p1, q.p2, r.p1) >= 0 || Cross(q.p1, q.p2, r.p2) >= 0) &&
           (Cross(r.p1, r.p2, q.p1) <= 0 || Cross(r.p1, r.p2, q.p2) <= 0);
  };
  auto wedgeAdmits = [](const model::LineNode& q, const model::LineNode& r1,
                        const model::LineNode& r2) {
    const bool useLeft = Cross(q.p1, r1.p2, r1.p1) >= 0 && Cross(q.p1, r1.p2, q.p2) <= 0;
    const bool useRight = Cross(q.p2, r1.p1, r1.p2) <= 0 && Cross(q.p2, r1.p1, q.p1) >= 0;
    return !(useLeft && Cross(q.p1, r1.p2, r2.p1) < 0 && Cross(q.p1, r1.p2, r2.p2) < 0) &&
           !(useRight && Cross(q.p2, r1.p1, r2.p1) > 0 && Cross(q.p2, r1.p1, r2.p2) > 0);
  };
  std::vector<std::string> sets;
  for (const model::LineNode* q : portals) {
    std::vector<bool> member(static_cast<std::size_t>(sectors.Count()), false);
    std::vector<bool> seen(portals.size(), false);
    std::vector<std::size_t> stack;
    member[q->sector] = true;
    for (std::size_t r = first[q->sector]; r < first[q->sector + 1]; ++r) {
      if (mayFollow(*q, *portals[r])) {
        seen[r] = true;
        stack.push_back(r);
      }
    }
    while (!stack.empty()) {
      const model::LineNode& r1 = *portals[stack.back()];
      stack.pop_back();
      member[r1.sector] = true;
      for (std::size_t r = first[r1.sector]; r < first[r1.sector + 1]; ++r) {
        const model::LineNode& r2 = *portals[r];
        if (!seen[r] && mayFollow(*q, r2) && mayFollow(r1, r2) && wedgeAdmits(*q, r1, r2)) {
          seen[r] = true;
          stack.push_back(r);
        }
      }
    }
    std::string text;
    for (std::int32_t s = 0; s < sectors.Count(); ++s) {
      if (member[s]) text += std::to_string(s) + " ";
    }
    sets.push_back(text);
  }
  return sets;
}

// The members of might-see set `portal`, as PlainMightSee writes them.
std::string Members(const MightSee& mightSee, std::int32_t portal) {
  std::string text;
  for (std::int32_t s = 0; s < mightSee.Sectors(); ++s) {
    if ((mightSee.Set(portal)[s / 64] >> (s % 64)) & 1u) text += std::to_string(s) + " ";
  }
  return text;
}

TEST(PruningTest, MightSeeSetsEqualAPlainFlood) {
  std::vector<std::unique_ptr<model::SectorTable>> levels;
  for (unsigned seed : {1u, 2u, 3u}) levels.push_back(test::BuildModel(test::Grid(9, 8, seed)));
  for (const char* file : {"joined-window.wad", "fan-tie.wad", "row46.wad"}) {
    levels.push_back(test::LoadModel(std::string(ZYK_FIXTURES_DIR) + "/" + file));
  }
  levels.push_back(test::BuildModel(ManyOpenings()));
  for (std::size_t l = 0; l < levels.size(); ++l) {
    SCOPED_TRACE(l);
    model::SectorTable& sectors = *levels[l];
    model::CompactLineLists(sectors);
    const std::vector<std::string> expected = PlainMightSee(sectors);
    for (int threads : {1, 3}) {
      const MightSee mightSee(sectors, std::size_t{1} << 24, threads);
      ASSERT_TRUE(mightSee.Enabled());
      for (std::size_t p = 0; p < expected.size(); ++p) {
        ASSERT_EQ(Members(mightSee, static_cast<std::int32_t>(p)), expected[p])
            << "portal " << p << ", " << threads << " threads";
      }
    }
  }
}

TEST(PruningTest, TheSetsOfASectorWithVeryManyPortalsHoldEverySector) {
  // 70 openings a side: the hall (sector 0) has 140 portals.
  const LevelBuilder level = ManyOpenings(70);
  auto sectors = test::BuildModel(level);
  model::CompactLineLists(*sectors);
  const std::vector<std::string> plain = PlainMightSee(*sectors);
  const MightSee mightSee(*sectors, std::size_t{1} << 24, 2);
  ASSERT_TRUE(mightSee.Enabled());
  std::string every;
  for (std::int32_t s = 0; s < sectors->Count(); ++s) every += std::to_string(s) + " ";
  for (std::size_t p = 0; p < plain.size(); ++p) {
    const auto portal = static_cast<std::int32_t>(p);
    const bool hallPortal = portal < mightSee.FirstPortal(1);
    EXPECT_EQ(Members(mightSee, portal), hallPortal ? every : plain[p]) << "portal " << p;
  }
  test::SweepOptions pruned;
  pruned.prune = true;
  EXPECT_EQ(test::Rows(*test::Sweep(level, pruned)), test::Rows(*test::Sweep(level)));
}

TEST(PruningTest, PrunedSweepsMarkWhatUnprunedSweepsMark) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    const LevelBuilder level = test::Grid(9, 8, seed);
    test::SweepOptions pruned;
    pruned.prune = true;
    EXPECT_EQ(test::Rows(*test::Sweep(level, pruned)), test::Rows(*test::Sweep(level)));
  }
  for (const char* file : {"joined-window.wad", "joined-rule1.wad", "fan-tie.wad",
                           "classify-behind.wad", "row46.wad"}) {
    SCOPED_TRACE(file);
    const std::string path = std::string(ZYK_FIXTURES_DIR) + "/" + file;
    test::SweepOptions pruned;
    pruned.prune = true;
    auto a = test::LoadModel(path);
    auto b = test::LoadModel(path);
    EXPECT_EQ(test::Rows(*test::Sweep(*a, pruned)), test::Rows(*test::Sweep(*b)));
  }
}

TEST(PruningTest, SightLinesMarkWhatPlainSweepsMarkUnderEveryLimit) {
  struct Case {
    const char* name;
    int doorLimit;
    std::int64_t maxDistance;
  };
  const Case cases[] = {{"no limit", kNoDoorLimit, kDefaultMaxDistance},
                        {"door limit 2", 2, kDefaultMaxDistance},
                        {"distance limit", kNoDoorLimit, 200}};
  for (const Case& c : cases) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
      const LevelBuilder level = test::Grid(9, 8, seed);
      test::SweepOptions plain, lines;
      for (test::SweepOptions* o : {&plain, &lines}) {
        o->limits.doorLimit = c.doorLimit;
        o->limits.maxDistanceSquared = c.maxDistance * c.maxDistance;
        // Every fifth cell is a shut door.
        o->edit = [](model::SectorTable& sectors) {
          for (std::int32_t s = 0; s < sectors.Count(); s += 5) sectors[s].isClosed = true;
        };
      }
      lines.prune = lines.sightLines = true;
      EXPECT_EQ(test::Rows(*test::Sweep(level, lines)), test::Rows(*test::Sweep(level, plain)));
    }
  }
}

TEST(PruningTest, AWallProgramIsTheSameHoweverItIsKept) {
  auto sectors = test::BuildModel(test::Grid(9, 8, 4));
  model::CompactLineLists(*sectors);
  const LineTable lines(*sectors);
  const SearchMends mends;
  // Every pair of a portal into a sector and a portal of that sector.
  struct Pair {
    std::int32_t entry, exit;
    MapPoint a, b, k, m;
  };
  std::vector<const model::LineNode*> portals;
  for (std::int32_t s = 0; s < sectors->Count(); ++s) {
    for (const model::LineNode* p = (*sectors)[s].portals; p != nullptr; p = p->next) {
      portals.push_back(p);
    }
  }
  WallPrograms reference(*sectors, lines, mends);
  std::vector<Pair> pairs;
  for (std::size_t e = 0; e < portals.size(); ++e) {
    const std::int32_t t = portals[e]->sector;
    for (std::int32_t x = lines.FirstPortal(t); x < lines.FirstPortal(t + 1); ++x) {
      pairs.push_back({static_cast<std::int32_t>(e), x, portals[e]->p1, portals[e]->p2,
                       portals[x]->p1, portals[x]->p2});
    }
  }
  // The steps from `index` on as text; empty when they run past the end.
  auto text = [](WallPrograms& programs, std::uint32_t index) {
    std::string steps;
    for (;; ++index) {
      if (!programs.Holds(index)) return std::string();
      const WallStep& w = programs.Step(index);
      steps += std::to_string(static_cast<int>(w.op)) + "(" + std::to_string(w.p1.x) + "," +
               std::to_string(w.p1.y) + ") ";
      if (w.op == WallOp::kBlock || w.op == WallOp::kEnd) return steps;
    }
  };
  auto program = [](WallPrograms& programs, const Pair& p) {
    return programs.Program(p.entry, p.exit, p.a, p.b, p.k, p.m);
  };
  std::vector<std::string> expected;
  std::size_t splits = 0;
  for (const Pair& p : pairs) {
    expected.push_back(text(reference, program(reference, p)));
    if (expected.back().find(std::to_string(static_cast<int>(WallOp::kSplit))) == 0) ++splits;
  }
  EXPECT_GT(splits, 0u);  // the grid has walls standing free in corridors
  // Kept in the hash map or the direct table, all or up to limits that run
  // out at different points of the nesting below.
  std::vector<WallPrograms::Limits> kinds{{0, std::size_t{1} << 20}};
  for (std::size_t kept = 0; kept < 800; kept += 50) {
    kinds.push_back({kept % 100 == 0 ? 0 : std::int64_t{1} << 20, kept});
  }
  for (const WallPrograms::Limits& limits : kinds) {
    SCOPED_TRACE(limits.keptSteps);
    // Three new programs at a time in use, nested as the search nests
    // them, then every pair asked for once more.
    WallPrograms programs(*sectors, lines, mends, limits);
    for (std::size_t i = 0; i + 2 < pairs.size(); i += 3) {
      std::size_t marks[3];
      std::uint32_t indices[3];
      for (std::size_t d = 0; d < 3; ++d) {
        marks[d] = programs.Mark();
        indices[d] = program(programs, pairs[i + d]);
      }
      for (std::size_t d = 3; d-- > 0;) {
        ASSERT_EQ(text(programs, indices[d]), expected[i + d]) << "pair " << i + d;
        programs.Drop(marks[d]);
      }
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::size_t mark = programs.Mark();
      ASSERT_EQ(text(programs, program(programs, pairs[i])), expected[i]) << "pair " << i;
      programs.Drop(mark);
    }
  }
  // Three threads share one store and ask for every pair, two of them in
  // the same order (racing to keep the same walks), one in the reverse
  // order; with room for all walks, and with a store that fills up early.
  for (const std::size_t kept : {std::size_t{1} << 20, std::size_t{300}}) {
    SCOPED_TRACE(kept);
    ProgramStore store(*sectors, lines, {std::int64_t{1} << 20, kept});
    std::vector<std::string> wrong(3);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 3; ++t) {
      threads.emplace_back([&, t] {
        WallPrograms programs(lines, mends, store);
        for (std::size_t n = 0; n < pairs.size(); ++n) {
          const std::size_t i = t == 2 ? pairs.size() - 1 - n : n;
          const std::size_t mark = programs.Mark();
          if (text(programs, program(programs, pairs[i])) != expected[i]) {
            wrong[t] += std::to_string(i) + " ";
          }
          programs.Drop(mark);
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < 3; ++t) EXPECT_EQ(wrong[t], "") << "thread " << t;
  }
}

TEST(PruningTest, WallWalksAndPortalListsMarkTheSameHoweverTheyAreKept) {
  // Wall walks kept in the direct table (a run's default), in the hash
  // map, made for one use from the start, and made for one use once a few
  // are kept; every portal of a sector listed after each portal into it.
  struct Case {
    const char* name;
    WallPrograms::Limits limits;
    std::size_t maxFronts;
  };
  const Case cases[] = {
      {"hash map", {0, std::size_t{1} << 20}, LineTable::kMaxFronts},
      {"one use", {std::int64_t{1} << 20, 0}, LineTable::kMaxFronts},
      {"one use after 40 steps", {0, 40}, LineTable::kMaxFronts},
      {"all portals", {}, 0},
  };
  std::vector<test::SweepOptions> options(1);
  options[0].prune = true;
  for (const Case& c : cases) {
    options.push_back(options[0]);
    options.back().programs = c.limits;
    options.back().maxFronts = c.maxFronts;
  }
  for (unsigned seed : {1u, 2u, 3u}) {
    const LevelBuilder level = test::Grid(9, 8, seed);
    const std::string expected = test::Rows(*test::Sweep(level, options[0]));
    for (std::size_t i = 1; i < options.size(); ++i) {
      EXPECT_EQ(test::Rows(*test::Sweep(level, options[i])), expected)
          << "seed " << seed << ", " << cases[i - 1].name;
    }
  }
  for (const char* file : {"joined-window.wad", "fan-tie.wad", "row46.wad"}) {
    const std::string path = std::string(ZYK_FIXTURES_DIR) + "/" + file;
    const std::string expected = test::Rows(*test::Sweep(*test::LoadModel(path), options[0]));
    for (std::size_t i = 1; i < options.size(); ++i) {
      EXPECT_EQ(test::Rows(*test::Sweep(*test::LoadModel(path), options[i])), expected)
          << file << ", " << cases[i - 1].name;
    }
  }
}

}  // namespace
}  // namespace zyk::sight
