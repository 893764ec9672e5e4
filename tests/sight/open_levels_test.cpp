// Open levels (a hall full of pillars, rooms around it): pruned sweeps mark
// and report what plain ones do, wall walks that step past blocks of lines
// take the plain walks' steps, and the events that reach the console are
// the same whatever the number of threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/compaction.h"
#include "sight/line_blocks.h"
#include "sight/line_table.h"
#include "sight/search_limits.h"
#include "sight/sweep_observer.h"
#include "sight/wall_program.h"
#include "sight_maps.h"

namespace zyk::sight {
namespace {

using zyk::test::LevelBuilder;
using zyk::test::Point;

// An open hall with k x k small square pillars (jittered by `seed`) and
// `rooms` rooms along its lower and upper walls, each joined to the hall by
// an opening narrower than the room: many sectors across the hall's lines,
// corridors split at many pillars, and rooms that see each other only past
// the pillars or not at all.
LevelBuilder PillarHall(int k, int rooms, unsigned seed) {
  LevelBuilder level;
  std::mt19937 random(seed);
  const int pitch = 64, side = (k + 1) * pitch, width = side / rooms;
  std::vector<Point> onHallEdges;
  for (int r = 0; r < rooms; ++r) {
    const int mid = r * width + width / 2;
    for (const int y : {0, side})
      onHallEdges.insert(onHallEdges.end(), {{mid - 8, y}, {mid + 8, y}});
  }
  const int hall = level.AddRoom(0, 0, rooms * width, side, onHallEdges);
  for (int r = 0; r < rooms; ++r) {
    const int x0 = r * width, x1 = (r + 1) * width, mid = x0 + width / 2;
    level.AddRoom(x0, -96, x1, 0, {{mid - 8, 0}, {mid + 8, 0}}, static_cast<int>(random() % 3) * 8);
    level.AddRoom(x0, side, x1, side + 96, {{mid - 8, side}, {mid + 8, side}});
    for (const int y : {0, side}) {
      level.SetNotTwoSided({x0, y}, {mid - 8, y});
      level.SetNotTwoSided({mid + 8, y}, {x1, y});
    }
    // Neighbouring rooms share a wall, not an opening.
    level.SetNotTwoSided({x1, -96}, {x1, 0});
    level.SetNotTwoSided({x1, side}, {x1, side + 96});
  }
  for (int i = 1; i <= k; ++i) {
    for (int j = 1; j <= k; ++j) {
      const int x = i * pitch + static_cast<int>(random() % 17) - 8;
      const int y = j * pitch + static_cast<int>(random() % 17) - 8;
      const int h = 4 + static_cast<int>(random() % 9);
      // Counter-clockwise, so that the hall lies on the right of each side.
      const Point c[4] = {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
      for (int e = 0; e < 4; ++e) level.AddInnerWall(hall, c[e], c[(e + 1) % 4]);
    }
  }
  return level;
}

// A room with two openings in its upper wall, into two rooms side by side
// that are open to each other: through either opening the room sees the
// room beyond it at path length 2 and the other one at length 3.
LevelBuilder TwoOpenings() {
  LevelBuilder level;
  level.AddRoom(0, 0, 128, 64, {{16, 64}, {48, 64}, {80, 64}, {112, 64}});
  level.AddRoom(0, 64, 64, 128, {{16, 64}, {48, 64}});
  level.AddRoom(64, 64, 128, 128, {{80, 64}, {112, 64}});
  for (const auto& [a, b] :
       {std::pair<Point, Point>{{0, 64}, {16, 64}}, {{48, 64}, {80, 64}}, {{112, 64}, {128, 64}}}) {
    level.SetNotTwoSided(a, b);
  }
  return level;
}

struct Hall {
  int k, rooms;
  unsigned seed;
};
constexpr Hall kHalls[] = {{3, 2, 1}, {6, 4, 2}, {9, 5, 3}, {4, 12, 4}};

// Writes down the events of a sweep as text, one line per viewing sector,
// and the pairs each written row reports. The sight of third sectors is
// left out: whether it is told depends on the pruning.
class EventLog final : public SweepObserver {
 public:
  void SectorStarted(std::int32_t s) override {
    current_ = s;
    if (rows.size() <= static_cast<std::size_t>(s)) rows.resize(static_cast<std::size_t>(s) + 1);
  }
  void SourceLineStarted(std::int32_t, model::MapPoint p1, model::MapPoint) override {
    Add('<', p1.x);
    Add(',', p1.y);
  }
  void SourceLineFinished(model::MapPoint, model::MapPoint) override { Row() += '>'; }
  void PathStarting() override { Row() += 'p'; }
  void ThirdSectorLookedInto() override {
    Row() += '.';
    ++dots;
  }
  void RowWritten(std::int32_t from, std::span<const std::int32_t> far) override {
    reports += std::to_string(from);
    reports += ':';
    for (const std::int32_t s : far) {
      reports += ' ';
      reports += std::to_string(s);
    }
    reports += '\n';
  }

  std::vector<std::string> rows;
  std::string reports;
  int dots = 0;

 private:
  std::string& Row() { return rows[static_cast<std::size_t>(current_)]; }
  void Add(char tag, int number) {
    Row() += tag;
    Row() += std::to_string(number);
  }
  std::int32_t current_ = 0;
};

TEST(OpenLevelsTest, PrunedSweepsOfPillarHallsMarkWhatPlainSweepsMark) {
  // The pruned sweep marks the sectors across the viewing sector's lines
  // first, tests the wedge from the third sector on and steps past blocks
  // of lines at once; the plain sweep follows every path in order and
  // looks at every line.
  for (const Hall& h : kHalls) {
    SCOPED_TRACE(h.k);
    const LevelBuilder level = PillarHall(h.k, h.rooms, h.seed);
    test::SweepOptions pruned, plain;
    pruned.prune = true;
    plain.lineBlocks = false;
    const std::string rows = test::Rows(*test::Sweep(level, plain));
    EXPECT_EQ(test::Rows(*test::Sweep(level, pruned)), rows);
    // Sight lines mark pairs ahead of the search, shared between threads.
    pruned.sightLines = true;
    for (const int threads : {1, 2}) {
      pruned.threads = threads;
      EXPECT_EQ(test::Rows(*test::Sweep(level, pruned)), rows) << threads << " threads";
    }
    // Some rooms see each other past the pillars and some do not.
    EXPECT_NE(rows.find('0', 1), std::string::npos);
    EXPECT_NE(rows.find('1'), std::string::npos);
  }
}

// The steps of a wall walk from `index` on, as text.
std::string WalkText(const WallPrograms& programs, std::uint32_t index) {
  std::string steps;
  for (;; ++index) {
    const WallStep& w = programs.Step(index);
    steps += std::to_string(static_cast<int>(w.op));
    steps += '(';
    steps += std::to_string(w.p1.x);
    steps += ',';
    steps += std::to_string(w.p1.y);
    steps += ") ";
    if (w.op == WallOp::kBlock || w.op == WallOp::kEnd) return steps;
  }
}

TEST(OpenLevelsTest, AWallWalkIsTheSameWithAndWithoutLineBlocks) {
  // Random corridors through the sectors with many lines, their corners
  // often on line ends or on each other (degenerate corridors), their sides
  // often along a line: the walk
  // that steps past whole blocks of lines takes the steps of the plain walk.
  auto sectors = test::BuildModel(PillarHall(9, 5, 3));
  model::CompactLineLists(*sectors);
  const LineTable blocked(*sectors);
  const LineTable plain(*sectors, LineTable::kMaxFronts, false);
  const SearchMends mends;
  const WallPrograms::Limits oneUse{std::int64_t{1} << 20, 0};
  WallPrograms withBlocks(*sectors, blocked, mends, oneUse);
  WallPrograms without(*sectors, plain, mends, oneUse);
  std::vector<model::MapPoint> ends;
  std::vector<std::int32_t> into(static_cast<std::size_t>(sectors->Count()), -1);
  std::int32_t number = 0;
  for (std::int32_t s = 0; s < sectors->Count(); ++s) {
    for (const model::LineNode* p = (*sectors)[s].portals; p != nullptr; p = p->next, ++number) {
      into[p->sector] = number;
    }
    for (const model::LineNode* w = (*sectors)[s].walls; w != nullptr; w = w->next) {
      ends.insert(ends.end(), {w->p1, w->p2});
    }
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;  // (entry, exit)
  for (std::int32_t s = 0; s < sectors->Count(); ++s) {
    if (into[s] < 0 ||
        static_cast<std::size_t>(blocked.End(s) - blocked.Begin(s)) < 3 * kLinesPerBlock) {
      continue;
    }
    for (std::int32_t x = blocked.FirstPortal(s); x < blocked.FirstPortal(s + 1); ++x) {
      pairs.push_back({into[s], x});
    }
  }
  ASSERT_FALSE(pairs.empty());
  std::mt19937 random(17);
  std::uniform_int_distribution<int> coordinate(-1000, 1700);
  auto point = [&] {
    if (random() % 2 == 0) return ends[random() % ends.size()];
    return model::MapPoint{static_cast<std::int16_t>(coordinate(random)),
                           static_cast<std::int16_t>(coordinate(random))};
  };
  int steps = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    const auto [entry, exit] = pairs[random() % pairs.size()];
    model::MapPoint c[4] = {point(), point(), point(), point()};
    if (random() % 8 == 0) c[2 + random() % 2] = c[random() % 2];  // an exit corner on an entry one
    if (random() % 4 == 0) {  // a side of the corridor along a line, often a block's edge
      const std::size_t line = random() % (ends.size() / 2) * 2, side = random() % 2;
      c[side] = ends[line];
      c[side + 2] = ends[line + 1];
    }
    const std::size_t marks[2] = {withBlocks.Mark(), without.Mark()};
    const std::string fast =
        WalkText(withBlocks, withBlocks.Program(entry, exit, c[0], c[1], c[2], c[3]));
    const std::string slow =
        WalkText(without, without.Program(entry, exit, c[0], c[1], c[2], c[3]));
    ASSERT_EQ(fast, slow) << "trial " << trial;
    steps += fast.size() > 5 ? 1 : 0;
    withBlocks.Drop(marks[0]);
    without.Drop(marks[1]);
  }
  EXPECT_GT(steps, 1000);  // walks that narrow, split or block, not only empty ones
}

TEST(OpenLevelsTest, AReportListsTheSamePairsInTheSameOrderWithAndWithoutPruning) {
  // A report holds each pair's first clear from its path length on, in
  // clearing order, which marking the neighbours first would change.
  for (const int from : {2, 3}) {
    for (const LevelBuilder& level : {TwoOpenings(), PillarHall(6, 4, 2)}) {
      SCOPED_TRACE(from);
      EventLog prunedLog, plainLog;
      test::SweepOptions pruned, plain;
      pruned.prune = true;
      pruned.reportFrom = plain.reportFrom = from;
      pruned.observer = &prunedLog;
      plain.observer = &plainLog;
      const std::string rows = test::Rows(*test::Sweep(level, plain));
      EXPECT_EQ(test::Rows(*test::Sweep(level, pruned)), rows);
      EXPECT_EQ(prunedLog.reports, plainLog.reports);
      EXPECT_NE(plainLog.reports.find(": "), std::string::npos) << "nothing reported";
    }
  }
}

TEST(OpenLevelsTest, TheProgressEventsDoNotDependOnThePruningNorOnTheThreads) {
  // The progress dot is told before the pruning, which on several threads
  // depends on which rows other threads have finished. A pruned row whose
  // neighbours alone leave nothing open is not searched further.
  std::vector<LevelBuilder> levels;
  for (const Hall& h : kHalls) levels.push_back(PillarHall(h.k, h.rooms, h.seed));
  for (const unsigned seed : {1u, 2u}) levels.push_back(test::Grid(9, 8, seed));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    EventLog plainLog;
    test::SweepOptions plain;
    plain.observer = &plainLog;
    test::Sweep(levels[i], plain);
    int searched = 0;
    for (const int threads : {1, 2, 3}) {
      EventLog log;
      test::SweepOptions options;
      options.prune = true;
      options.threads = threads;
      options.observer = &log;
      test::Sweep(levels[i], options);
      ASSERT_EQ(log.rows.size(), plainLog.rows.size());
      for (std::size_t s = 0; s < log.rows.size(); ++s) {
        if (log.rows[s].empty()) continue;
        ++searched;
        EXPECT_EQ(log.rows[s], plainLog.rows[s]) << "row " << s << ", " << threads << " threads";
      }
    }
    EXPECT_GT(searched, 0);
    EXPECT_GT(plainLog.dots, 0);
  }
}

}  // namespace
}  // namespace zyk::sight
