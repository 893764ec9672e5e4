// Runs with -CHECK: the existing REJECT checked against zyk's, nothing written, the status.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

using test::Bytes;
using test::RunZyk;
using test::TempDir;

// Sets (from, to) rejected in the level's REJECT lump of the WAD image.
void Reject(Bytes& wad, const std::string& level, int sectors, int from, int to) {
  const test::LumpView reject = test::FindLump(wad, "REJECT", level);
  const int k = from * sectors + to;
  wad[static_cast<std::size_t>(reject.pos + k / 8)] |= static_cast<std::uint8_t>(1 << (k % 8));
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class CheckRunTest : public testing::Test {
 protected:
  void SetUp() override {
    test::WadBuilder wad;
    wad.AddLevel("MAP01", test::LShapedCorridor());
    wad.AddLevel("MAP02", test::LShapedCorridor());
    wad.Write(dir_.File("maps.wad"));
    // Tables as zyk builds them with -PERFECT, the way a check searches.
    const test::RunResult built = RunZyk({"maps.wad", "-all", "-perfect"}, dir_.path());
    ASSERT_EQ(built.status, 0) << built.output;
    clean_ = test::ReadFile(dir_.File("maps.wad"));
  }

  test::RunResult Check(const Bytes& wad, std::vector<std::string> args) {
    test::WriteFile(dir_.File("check.wad"), wad);
    args.insert(args.begin(), "check.wad");
    const test::RunResult r = RunZyk(args, dir_.path());
    EXPECT_TRUE(test::ReadFile(dir_.File("check.wad")) == wad) << "a check wrote to the WAD";
    return r;
  }

  TempDir dir_;
  Bytes clean_;
};

TEST_F(CheckRunTest, ATableZykBuiltChecksClean) {
  const test::RunResult r = Check(clean_, {"-map01", "-check"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "  REJECT lump: 4 bytes, as expected\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "  0 unsafe pairs")) << r.output;
  EXPECT_TRUE(Contains(r.output, "  Verdict: OK\n")) << r.output;
  EXPECT_FALSE(Contains(r.output, "Saving Changes")) << r.output;
}

TEST_F(CheckRunTest, APairRejectedAlthoughVisibleIsUnsafeWithItsWitness) {
  Bytes wad = clean_;
  Reject(wad, "MAP02", 5, 0, 1);  // neighbours: always in sight
  Reject(wad, "MAP02", 5, 3, 0);  // round the corner: a grazing line joins them
  std::ofstream(dir_.File("check.rej"), std::ios::binary) << "REPORT 99\r\n";
  const test::RunResult r = Check(wad, {"-map02", "-check"});
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_TRUE(Contains(r.output, "  2 unsafe pairs")) << r.output;
  EXPECT_TRUE(Contains(r.output, "    0 -> 1  (")) << r.output;
  EXPECT_TRUE(Contains(r.output, "    3 -> 0  (")) << r.output;
  EXPECT_TRUE(Contains(r.output, "  Verdict: UNSAFE\n")) << r.output;
  const Bytes report = test::ReadFile(dir_.File("check.RPT"));
  const std::string text(report.begin(), report.end());
  EXPECT_EQ(text.rfind("# MAP02: 2 unsafe pairs\r\n0 -> 1  (", 0), 0u) << text;

  // Over every level: one verdict line each, and status 2 when any is unsafe.
  const test::RunResult all = Check(wad, {"-all", "-check"});
  EXPECT_EQ(all.status, 2) << all.output;
  EXPECT_EQ(all.output.rfind("MAP01   OK ", 0), 0u) << all.output;
  EXPECT_TRUE(Contains(all.output, "\nMAP02   UNSAFE        2 unsafe")) << all.output;
  EXPECT_TRUE(Contains(all.output, "2 levels checked   1 UNSAFE (2 unsafe pairs)")) << all.output;
}

TEST_F(CheckRunTest, AShortLumpReadsAsVisibleAndATooFreeOneLeavesEfficiencyOnTheTable) {
  test::WadBuilder wad;
  wad.AddLevel("MAP01", test::LShapedCorridor(),
               2);  // 2 of the 4 bytes: pairs from 16 on read as visible
  wad.AddLevel("MAP02", test::LShapedCorridor());  // all zeros: everything visible
  wad.Write(dir_.File("short.wad"));
  const test::RunResult r = Check(test::ReadFile(dir_.File("short.wad")), {"-all", "-check"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "short lump")) << r.output;
  // 0 <-> 4 is all that -PERFECT rejects here.
  EXPECT_TRUE(Contains(r.output,
                       "\nMAP02   OK            0 unsafe        0 possibly unsafe          2 left"))
      << r.output;
}

}  // namespace
}  // namespace zyk::driver
