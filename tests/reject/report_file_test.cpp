// The report file: its header, the pairs each row lists, and a failed write.
#include "reject/report_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_end.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::reject {
namespace {

TEST(ReportFileTest, HeaderThenOneLinePerPairInRowOrder) {
  test::TempDir dir;
  StopFlag stop;
  ReportFile report(dir.File("r.RPT"), stop);
  report.WriteHeader(2);
  const std::vector<std::int32_t> first{2, 1, 3};
  report.RowWritten(0, first);
  report.RowWritten(1, {});
  const std::vector<std::int32_t> third{0};
  report.RowWritten(2, third);
  report.Close();
  EXPECT_FALSE(stop.Requested());
  const test::Bytes text = test::ReadFile(dir.File("r.RPT"));
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "# All sectors with LOS distance>2 are reported.\r\n0,2\r\n0,1\r\n0,3\r\n2,0\r\n");
}

TEST(ReportFileTest, AFailedWriteStopsTheSweepAndEndsTheRunAtClose) {
  StopFlag stop;
  ReportFile report("/dev/full", stop);
  report.WriteHeader(2);
  // Enough lines to overflow the stream's buffer, so that a write reaches the device.
  const std::vector<std::int32_t> many(20000, 7);
  report.RowWritten(0, many);
  EXPECT_TRUE(report.Failed());
  EXPECT_TRUE(stop.Requested());
  try {
    report.Close();
    ADD_FAILURE() << "Close did not end the run";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.status(), ExitStatus::kFailure);
    EXPECT_EQ(end.text(),
              "Unable to write the report file: /dev/full\r\n(No space left on device)\r\n");
  }
}

}  // namespace
}  // namespace zyk::reject
