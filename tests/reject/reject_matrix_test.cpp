// The REJECT bits, their count, the length windows and the report lines.
#include "reject/reject_matrix.h"

#include <gtest/gtest.h>

#include "reject/row_marker.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::reject {
namespace {

TEST(RejectMatrixTest, BitPositionsFollowTheLumpLayout) {
  RejectMatrix one(1);
  EXPECT_EQ(one.LumpSize(), 1);
  one.ClearRejected(0, 0);
  EXPECT_EQ(one.Bytes()[0], 0xFE);  // the lowest bit is the only pair

  RejectMatrix three(3);
  EXPECT_EQ(three.LumpSize(), 2);
  three.ClearRejected(2, 1);  // index 7: top bit of byte 0
  three.ClearRejected(2, 2);  // index 8: bit 0 of byte 1
  EXPECT_EQ(three.Bytes()[0], 0x7F);
  EXPECT_EQ(three.Bytes()[1], 0xFE);

  RejectMatrix big(2047);
  EXPECT_EQ(big.LumpSize(), (2047 * 2047 + 7) / 8);
  EXPECT_EQ(big.Index(2046, 2046), 4190208u);
  big.ClearRejected(2046, 2046);
  EXPECT_EQ(big.Bytes()[4190208 / 8], 0xFE);

  // Sector numbers up to 32767: indexes beyond 32 bits of n * n stay exact.
  RejectMatrix huge(32767);
  EXPECT_EQ(huge.LumpSize(), (32767LL * 32767 + 7) / 8);
  huge.ClearRejected(32766, 32766);
  EXPECT_FALSE(huge.IsRejected(32766, 32766));
  EXPECT_TRUE(huge.IsRejected(32766, 32765));
}

TEST(RejectMatrixTest, CountsOnlyBitsThatChange) {
  RejectMatrix m(4);
  m.ClearRejected(1, 2);
  m.ClearRejected(1, 2);
  EXPECT_EQ(m.VisiblePairCount(), 1);
  EXPECT_TRUE(m.IsRejected(2, 1));  // one direction only
  m.SetRejected(1, 2);
  m.SetRejected(1, 2);
  EXPECT_EQ(m.VisiblePairCount(), 0);
  EXPECT_TRUE(m.IsRejected(1, 2));
}

struct WindowCase {
  std::int16_t low;
  std::int16_t high;
  bool target[6];  // passes at lengths 1..6 on the target side
  bool source[6];  // and on the source side
};

TEST(RejectMatrixTest, LengthWindows) {
  const WindowCase cases[] = {
      {-1, -1, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
      {3, -1, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}},
      {3, 1, {1, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 1}},
      {-1, 2, {1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}},  // an unset lower end: the search limits
      {1, 4, {0, 1, 1, 1, 0, 0}, {0, 1, 1, 1, 0, 0}},
      {4, 4, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
  };
  for (const WindowCase& c : cases) {
    for (int length = 1; length <= 6; ++length) {
      EXPECT_EQ(TargetWindowPasses(c.low, c.high, length), c.target[length - 1])
          << c.low << " " << c.high << " at " << length;
      EXPECT_EQ(SourceWindowPasses(c.low, c.high, length), c.source[length - 1])
          << c.low << " " << c.high << " at " << length;
    }
  }
}

TEST(RowMarkerTest, MarksThroughWindowsAndReportsFirstClears) {
  model::SectorTable sectors(5);
  sectors[3].targetMinLength = 3;  // seen only along paths longer than 3
  RejectMatrix matrix(5);
  matrix.ClearRejected(0, 4);  // cleared before the sweep (an option file)
  test::TempDir dir;
  ReportFile report(dir.File("r.RPT"), 2);
  RowMarker marker(sectors, 2);
  marker.Begin(matrix, 0);
  marker.MarkVisible(0, 1);  // own pair, below the report distance
  marker.MarkVisible(2, 2);
  marker.MarkVisible(2, 5);  // already clear: not reported twice
  marker.MarkVisible(3, 3);  // outside the target window
  marker.MarkVisible(1, 4);
  marker.MarkVisible(3, 4);
  marker.MarkVisible(4, 6);  // clear before: not reported
  marker.Commit(matrix, &report);
  report.Close();
  EXPECT_EQ(matrix.VisiblePairCount(), 5);
  for (int t = 0; t < 5; ++t) EXPECT_FALSE(matrix.IsRejected(0, t)) << t;
  EXPECT_TRUE(matrix.IsRejected(1, 0));
  const test::Bytes text = test::ReadFile(dir.File("r.RPT"));
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "# All sectors with LOS distance>2 are reported.\r\n0,2\r\n0,1\r\n0,3\r\n");
}

TEST(RowMarkerTest, NoReportAt2000) {
  model::SectorTable sectors(2);
  RejectMatrix matrix(2);
  RowMarker marker(sectors, 2000);
  marker.Begin(matrix, 1);
  marker.MarkVisible(0, 1999);
  marker.Commit(matrix, nullptr);
  EXPECT_FALSE(matrix.IsRejected(1, 0));
}

}  // namespace
}  // namespace zyk::reject
