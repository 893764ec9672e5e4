// Merged sectors receiving their representative's row and column, and the progress dots.
#include "reject/postprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zyk::reject {
namespace {

using model::RejectMatrix;

// Every pair (from, to) that is visible, in row order.
std::vector<std::pair<int, int>> VisiblePairs(const RejectMatrix& m) {
  std::vector<std::pair<int, int>> out;
  for (int a = 0; a < m.SectorCount(); ++a) {
    for (int b = 0; b < m.SectorCount(); ++b) {
      if (!m.IsRejected(a, b)) out.emplace_back(a, b);
    }
  }
  return out;
}

// The progress calls written as the run's console shows them, a dot each;
// `stop` makes the first call ask for the stop.
struct Io {
  std::string output;
  bool stop = false;
  std::function<bool()> Progress() {
    return [this] {
      output += ".";
      return !stop;
    };
  }
};

TEST(PostProcessTest, GroupOfFourAndNine) {
  model::SectorTable sectors(10);
  sectors[9].mergedInto = 4;
  RejectMatrix m(10);
  m.ClearRejected(4, 2);  // 4 sees 2
  m.ClearRejected(4, 4);  // and itself
  m.ClearRejected(7, 4);  // 7 sees 4
  Io io;
  PostProcess(sectors, m, io.Progress());

  // 9 sees 2, 4 and 9; 4, 7 and 9 see 9. (9, 9) comes from (9, 4), which
  // the row step cleared from (4, 4).
  const std::vector<std::pair<int, int>> expected = {{4, 2}, {4, 4}, {4, 9}, {7, 4},
                                                     {7, 9}, {9, 2}, {9, 4}, {9, 9}};
  EXPECT_EQ(VisiblePairs(m), expected);
  EXPECT_EQ(m.VisiblePairCount(), 8);
  EXPECT_EQ(io.output, ".");
}

TEST(PostProcessTest, RepresentativeThatDoesNotSeeItselfLeavesItsGroupBlind) {
  model::SectorTable sectors(4);
  sectors[1].mergedInto = 0;
  sectors[3].mergedInto = 0;
  RejectMatrix m(4);
  m.ClearRejected(0, 2);
  m.ClearRejected(2, 0);
  Io io;
  PostProcess(sectors, m, io.Progress());
  for (int a : {0, 1, 3}) {
    for (int b : {0, 1, 3}) EXPECT_TRUE(m.IsRejected(a, b)) << a << "," << b;
  }
  EXPECT_EQ(m.VisiblePairCount(), 6);  // 0, 1 and 3 with 2, both ways
}

// The rule written out pair by pair, for comparison with the sequential walk.
void CopyPlainly(const model::SectorTable& s, RejectMatrix& m, int a) {
  const int r = s[a].mergedInto;
  if (r < 0) return;
  CopyPlainly(s, m, r);
  for (int j = 0; j < m.SectorCount(); ++j) {
    if (!m.IsRejected(r, j)) m.ClearRejected(a, j);
  }
  for (int j = 0; j < m.SectorCount(); ++j) {
    if (!m.IsRejected(j, r)) m.ClearRejected(j, a);
  }
}

TEST(PostProcessTest, RowsThatDoNotStartOnAByteGiveThePairByPairResult) {
  // 123 sectors: rows start at every bit position and share bytes with their
  // neighbours. Mostly rejected rows make the walk pass over whole bytes.
  const int n = 123;
  model::SectorTable sectors(n);
  std::mt19937 random(5);
  // A third of the sectors merged into a lower-numbered one: no cycles, and
  // some chains.
  for (int i = 1; i < n; ++i) {
    if (random() % 3 == 0) sectors[i].mergedInto = static_cast<int>(random() % i);
  }
  // A chain running upwards, and neighbours sharing a representative.
  sectors[10].mergedInto = 11;
  sectors[11].mergedInto = 12;
  sectors[12].mergedInto = -1;
  sectors[41].mergedInto = 40;
  sectors[100].mergedInto = 40;
  sectors[40].mergedInto = -1;

  RejectMatrix fast(n);
  RejectMatrix plain(n);
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      if (random() % 7 == 0) {
        fast.ClearRejected(a, b);
        plain.ClearRejected(a, b);
      }
    }
  }
  Io io;
  PostProcess(sectors, fast, io.Progress());
  for (int i = 0; i < n; ++i) CopyPlainly(sectors, plain, i);
  EXPECT_TRUE(std::equal(fast.Bytes().begin(), fast.Bytes().end(), plain.Bytes().begin()));
  EXPECT_EQ(fast.VisiblePairCount(), plain.VisiblePairCount());
  EXPECT_EQ(io.output, "...");  // before sectors 0, 50 and 100
}

TEST(PostProcessTest, NothingMergedChangesNothing) {
  model::SectorTable sectors(50);
  RejectMatrix m(50);
  m.ClearRejected(3, 7);
  Io io;
  PostProcess(sectors, m, io.Progress());
  EXPECT_EQ(VisiblePairs(m), (std::vector<std::pair<int, int>>{{3, 7}}));
  EXPECT_EQ(m.VisiblePairCount(), 1);
  EXPECT_EQ(io.output, ".");
}

TEST(PostProcessTest, AStopAtTheFirstDotComesBeforeAnyChange) {
  model::SectorTable sectors(3);
  sectors[1].mergedInto = 0;
  RejectMatrix m(3);
  m.ClearRejected(0, 0);
  Io io;
  io.stop = true;
  EXPECT_FALSE(PostProcess(sectors, m, io.Progress()));
  EXPECT_EQ(io.output, ".");
  EXPECT_EQ(m.VisiblePairCount(), 1);
}

TEST(PostProcessTest, CycleOfMergesEnds) {
  // Only option-file merges can make one (GROUP 0 1, then GROUP 1 0); the
  // walk must end, and with no searched representative nothing is copied
  // that the cycle's own rows do not already hold.
  model::SectorTable sectors(3);
  sectors[0].mergedInto = 1;
  sectors[1].mergedInto = 0;
  RejectMatrix m(3);
  m.ClearRejected(2, 2);
  Io io;
  PostProcess(sectors, m, io.Progress());
  EXPECT_EQ(VisiblePairs(m), (std::vector<std::pair<int, int>>{{2, 2}}));
}

}  // namespace
}  // namespace zyk::reject
