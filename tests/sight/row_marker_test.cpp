// The row of one viewing sector: marks through the length windows, and the pairs due in the report.
#include "sight/row_marker.h"

#include <gtest/gtest.h>

#include <vector>

namespace zyk::sight {
namespace {

TEST(RowMarkerTest, MarksThroughWindowsAndListsFirstClearsForTheReport) {
  model::SectorTable sectors(5);
  sectors[3].targetWindow.lower = 3;  // seen only along paths longer than 3
  model::RejectMatrix matrix(5);
  matrix.ClearRejected(0, 4);  // cleared before the sweep (an option file)
  RowMarker marker(sectors, 2);
  marker.Begin(matrix, 0);
  marker.MarkVisible(0, 1);  // own pair, below the report length
  marker.MarkVisible(2, 2);
  marker.MarkVisible(2, 5);  // already clear: not reported twice
  marker.MarkVisible(3, 3);  // outside the target window
  marker.MarkVisible(1, 4);
  marker.MarkVisible(3, 4);
  marker.MarkVisible(4, 6);  // clear before: not reported
  marker.Commit(matrix);
  EXPECT_EQ(matrix.VisiblePairCount(), 5);
  for (int t = 0; t < 5; ++t) EXPECT_FALSE(matrix.IsRejected(0, t)) << t;
  EXPECT_TRUE(matrix.IsRejected(1, 0));
  EXPECT_EQ(marker.Reported(), (std::vector<std::int32_t>{2, 1, 3}));
}

TEST(RowMarkerTest, NothingIsReportedWithoutAReportLength) {
  model::SectorTable sectors(2);
  model::RejectMatrix matrix(2);
  RowMarker marker(sectors, std::nullopt);
  marker.Begin(matrix, 1);
  marker.MarkVisible(0, 30000);
  marker.Commit(matrix);
  EXPECT_FALSE(matrix.IsRejected(1, 0));
  EXPECT_TRUE(marker.Reported().empty());
}

}  // namespace
}  // namespace zyk::sight
