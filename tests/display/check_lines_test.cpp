// The texts of a REJECT check: coordinates, a level's block, verdict lines and the report.
#include "display/check_lines.h"

#include <gtest/gtest.h>

namespace zyk::display {
namespace {

using reject::TableCheck;
using reject::Witness;

// Coordinates come in units of 1/1024 of a map unit and print as exact decimals with no trailing
// zeros. For example, 17472 = 17 * 1024 + 64 gives "17.0625", and 1 gives 1/1024 = "0.0009765625".
TEST(CheckLinesTest, CoordinatesAreExactDecimals) {
  const struct {
    std::int64_t fine;
    const char* text;
  } cases[] = {{0, "0"},
               {1024, "1"},
               {-1536, "-1.5"},
               {17472, "17.0625"},
               {1, "0.0009765625"},
               {-1023, "-0.9990234375"},
               {-32768 * 1024, "-32768"}};
  for (const auto& c : cases) EXPECT_EQ(MapCoordinate(c.fine), c.text) << c.fine;
  // 1049088 / 1024 = 1024.5, -205312 / 1024 = -200.5, 1331200 / 1024 = 1300 and -184832 / 1024 =
  // -180.5.
  EXPECT_EQ(WitnessText({12, 40, {1049088, -205312}, {1331200, -184832}}),
            "12 -> 40  (1024.5,-200.5)-(1300,-180.5)");
}

// Three unsafe pairs of a 1,200-sector level whose lump is 1,000 bytes short.
TableCheck UnsafeCheck() {
  TableCheck c;
  // 1,200 sectors make 1,440,000 ordered pairs at one bit each, which is the 180,000 expected
  // bytes.
  c.sectors = 1200;
  c.expectedBytes = 180000;
  c.actualBytes = 179000;
  c.unsafe = 3;
  c.possiblyUnsafe = 1;
  c.leftOnTable = 12345;
  // The percentages below are taken over the 1,440,000 pairs: 1,000,000 gives 69.4% and 1,200,000
  // gives 83.3%.
  c.existingRejected = 1000000;
  c.zykRejected = 1200000;
  c.unsafePairs = {Witness{1, 2, {512, 1536}, {2048, 1536}}, Witness{3, 3, {0, 512}, {0, 512}},
                   Witness{7, 0, {-512, 512}, {5120, 512}}};
  return c;
}

TEST(CheckLinesTest, BlockOfOneLevel) {
  // The last argument caps the listed witnesses at 2, so the third is only counted. The third
  // argument changes how the "more" line refers to the report file.
  EXPECT_EQ(CheckBlock("MAP07", UnsafeCheck(), false, 2),
            "REJECT check of MAP07, 1,200 sectors\n"
            "  REJECT lump: 179,000 bytes, expected 180,000: 1,000 bytes short; their pairs read "
            "as visible\n"
            "  3 unsafe pairs: rejected although a sight line joins them\n"
            "    1 -> 2  (0.5,1.5)-(2,1.5)\n"
            "    3 -> 3  (0,0.5)-(0,0.5)\n"
            "    ... 1 more (a report file lists all)\n"
            "  1 pair possibly unsafe: rejected, seen by the search, no witness found\n"
            "  12,345 pairs left on the table: visible here, rejected by zyk\n"
            "  Rejected: 69.4% in the lump, 83.3% by zyk\n"
            "  Verdict: UNSAFE\n");
  TableCheck clean;
  clean.sectors = 1;
  clean.expectedBytes = 1;
  clean.actualBytes = 3;
  // The 2 surplus bytes are reported but not read, and with no unsafe pairs the verdict is OK.
  EXPECT_EQ(CheckBlock("E1M1", clean, true),
            "REJECT check of E1M1, 1 sector\n"
            "  REJECT lump: 3 bytes, expected 1: 2 bytes more than needed, not read\n"
            "  0 unsafe pairs: rejected although a sight line joins them\n"
            "  0 pairs possibly unsafe: rejected, seen by the search, no witness found\n"
            "  0 pairs left on the table: visible here, rejected by zyk\n"
            "  Rejected: 0.0% in the lump, 0.0% by zyk\n"
            "  Verdict: OK\n");
  TableCheck many = UnsafeCheck();
  // A cap of 0 lists no witness, so all 3 fall under the "more" line.
  EXPECT_NE(
      CheckBlock("MAP07", many, true, 0).find("    ... 3 more, all listed in the report file\n"),
      std::string::npos);
}

TEST(CheckLinesTest, VerdictLinesAndReport) {
  TableCheck clean;
  clean.sectors = 100;
  clean.expectedBytes = 1250;
  clean.actualBytes = 1250;
  clean.possiblyUnsafe = 12;
  clean.leftOnTable = 1234;
  clean.existingRejected = 5000;
  clean.zykRejected = 6234;
  // The 12 possibly unsafe pairs still leave the verdict OK. The rates are 5000 and 6234 out of
  // 100 * 100 = 10,000 pairs.
  EXPECT_EQ(CheckVerdictLine("MAP01", clean),
            "MAP01   OK            0 unsafe       12 possibly unsafe      1,234 left   50.0% -> "
            "62.3%\n");
  EXPECT_EQ(CheckVerdictLine("MAP07", UnsafeCheck()),
            "MAP07   UNSAFE        3 unsafe        1 possibly unsafe     12,345 left   69.4% -> "
            "83.3%   short lump\n");
  // The report ends its lines with CR LF and lists every witness.
  EXPECT_EQ(CheckReport("MAP07", UnsafeCheck()),
            "# MAP07: 3 unsafe pairs\r\n"
            "1 -> 2  (0.5,1.5)-(2,1.5)\r\n"
            "3 -> 3  (0,0.5)-(0,0.5)\r\n"
            "7 -> 0  (-0.5,0.5)-(5,0.5)\r\n");
}

}  // namespace
}  // namespace zyk::display
