// The sector and setting commands: values and their limits, length windows,
// forced and visible pairs, and merging with GROUP.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "options/options_fixture.h"

namespace zyk::options::test {
namespace {

// DOORS above 1000 is held at 1000 and DISTANCE above 46000 at 46000, while negative DISTANCE and
// REPORT values are kept. The last case shows that a later DOORS replaces an earlier one.
TEST(SettingCommandTest, ValuesAreStoredWithTheirCeilings) {
  struct SettingCase {
    const char* text;
    std::int32_t distance;
    std::int16_t doors;
    std::int16_t length;
    int preprocess;
    std::int16_t report;
  };
  const SettingCase cases[] = {
      {"DOORS 5000", 46000, 1000, -1, 4, 2000},
      {"DOORS 1000", 46000, 1000, -1, 4, 2000},
      {"DOORS 999", 46000, 999, -1, 4, 2000},
      {"DISTANCE 99999", 46000, 1000, -1, 4, 2000},
      {"DISTANCE -5", -5, 1000, -1, 4, 2000},
      {"LENGTH 12 # rest", 46000, 1000, 12, 4, 2000},
      {"PREPROCESS 255", 46000, 1000, -1, 255, 2000},
      {"REPORT 1500", 46000, 1000, -1, 4, 1500},
      {"REPORT -3", 46000, 1000, -1, 4, -3},
      {"DOORS 5\nDOORS 7", 46000, 7, -1, 4, 2000},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.text);
    OptionsFixture f;
    const Outcome outcome = f.Read(Crlf(c.text));
    ASSERT_FALSE(outcome.ended) << outcome.text;
    EXPECT_EQ(f.settings().maxDistance, c.distance);
    EXPECT_EQ(f.settings().doorLimit, c.doors);
    EXPECT_EQ(f.settings().lengthLimit, c.length);
    EXPECT_EQ(f.settings().preprocessLevel, c.preprocess);
    EXPECT_EQ(f.reportDistance(), c.report);
  }
}

TEST(SettingCommandTest, CommandLineValuesWinButTheLineIsStillConsumed) {
  OptionsFixture f;
  RunSettings& s = f.settings();
  s.doorLimit = 3;
  s.doorGiven = true;
  s.maxDistance = 50000;
  s.distanceGiven = true;
  s.lengthLimit = 4;
  s.lengthGiven = true;
  s.preprocessLevel = 2;
  s.preprocessGiven = true;
  // A value that would not even read is not looked at.
  const Outcome outcome =
      f.Read(Crlf("DOORS 7 x\nDISTANCE 10\nLENGTH 9\nPREPROCESS junk\nREPORT 5\nZ\n"));
  EXPECT_EQ(FirstLine(outcome.text), SyntaxErrorText(6));
  EXPECT_EQ(s.doorLimit, 3);
  EXPECT_EQ(s.maxDistance, 46000) << "the ceiling applies to a command-line value too";
  EXPECT_EQ(s.lengthLimit, 4);
  EXPECT_EQ(s.preprocessLevel, 2);
  EXPECT_EQ(f.reportDistance(), 5);
}

TEST(SettingCommandTest, PerfectAndNoMapSwitchOn) {
  OptionsFixture f;
  ASSERT_FALSE(f.Read(Crlf("perfect\nNOMAP\n")).ended);
  EXPECT_TRUE(f.settings().perfect);
  EXPECT_TRUE(f.settings().noMap);
}

// The four bounds of sector 4's source and target windows; -1 means a bound was not set.
struct Window {
  std::int16_t maxLength = -1;
  std::int16_t minLength = -1;
  std::int16_t targetMaxLength = -1;
  std::int16_t targetMinLength = -1;
};

TEST(WindowCommandTest, BlindSafeBandAndInvertSetTheLengthWindows) {
  struct WindowCase {
    const char* text;
    Window window;  // of sector 4
  };
  // BLIND s t sets the source window's upper bound of sector t to s, and INVERT sends the value to
  // the lower bound. BAND takes two numbers in either order and stores the smaller and the larger
  // plus one: "BAND BLIND 7 3 4" gives upper 3 and lower 8, and INVERT swaps them to 8 and 3. SAFE
  // does the same for the target window.
  const WindowCase cases[] = {
      {"BLIND 3 4", {3, -1, -1, -1}},
      {"INVERT BLIND 3 4", {-1, 3, -1, -1}},
      {"BAND BLIND 3 7 4", {3, 8, -1, -1}},
      {"BAND BLIND 7 3 4", {3, 8, -1, -1}},
      {"INVERT BAND BLIND 3 7 4", {8, 3, -1, -1}},
      {"SAFE 3 4", {-1, -1, 3, -1}},
      {"INVERT SAFE 3 4", {-1, -1, -1, 3}},
      {"BAND SAFE 7 3 4", {-1, -1, 3, 8}},
      {"INVERT BAND SAFE 3 7 4", {-1, -1, 8, 3}},
      // BAND lasts over line ends; INVERT does not.
      {"BAND\n\nBLIND 3 7 4", {3, 8, -1, -1}},
      {"INVERT\nBLIND 3 4", {3, -1, -1, -1}},
      {"INVERT # note\nBLIND 3 4", {3, -1, -1, -1}},
      // Both are used up by one BLIND or SAFE (here of sector 3).
      {"BAND BLIND 4 5 3\nBLIND 6 4", {6, -1, -1, -1}},
      {"INVERT BAND SAFE 1 2 3\nBLIND 6 4", {6, -1, -1, -1}},
      // Commands that end with a value or take none clear INVERT; BAND does not.
      {"INVERT PERFECT BLIND 3 4", {3, -1, -1, -1}},
      {"INVERT BAND BLIND 3 7 4 5", {8, 3, -1, -1}},
      {"BLIND 3 4\nBLIND 9 1\nINVERT BLIND 2 4", {3, 2, -1, -1}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.text);
    OptionsFixture f;
    const Outcome outcome = f.Read(Crlf(c.text));
    ASSERT_FALSE(outcome.ended) << outcome.text;
    const model::SectorRecord& r = f.sectors()[4];
    EXPECT_EQ(r.sourceWindow.upper, c.window.maxLength);
    EXPECT_EQ(r.sourceWindow.lower, c.window.minLength);
    EXPECT_EQ(r.targetWindow.upper, c.window.targetMaxLength);
    EXPECT_EQ(r.targetWindow.lower, c.window.targetMinLength);
    // Setting any bound makes the sector unmergeable; a sector with no bound set stays mergeable.
    const bool touched = c.window.maxLength != -1 || c.window.minLength != -1 ||
                         c.window.targetMaxLength != -1 || c.window.targetMinLength != -1;
    EXPECT_EQ(r.mergeable, !touched);
  }
  // LINE with its list uses INVERT up too.
  OptionsFixture f;
  const std::string line = std::to_string(f.Between(1));
  // INVERT is used up by LINE, so the BLIND after it sets the upper bound, 3, and leaves the lower
  // one at -1.
  ASSERT_FALSE(f.Read(Crlf("INVERT LINE ( " + line + " ) BLIND 3 4")).ended);
  EXPECT_EQ(f.sectors()[4].sourceWindow.lower, -1);
  EXPECT_EQ(f.sectors()[4].sourceWindow.upper, 3);
}

TEST(PairCommandTest, ExcludeCollectsPairsAndIncludeClearsBits) {
  using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
  struct PairCase {
    const char* text;
    Pairs pairs;  // forced (EXCLUDE) or cleared (INCLUDE), in order
    std::vector<int> unmergeable;
  };
  // Pairs are formed with the target outer and the source inner, so "(3 4 ) 7 6" gives (3,7),
  // (4,7), (3,6), (4,6). Only targets become unmergeable, a "(" left unclosed is accepted, and
  // EXCLUDE never touches the matrix.
  const PairCase excludes[] = {
      {"EXCLUDE 3 7 6", {{3, 7}, {3, 6}}, {6, 7}},
      {"EXCLUDE (3 4 ) 7 6", {{3, 7}, {4, 7}, {3, 6}, {4, 6}}, {6, 7}},
      {"EXCLUDE (3,4,) 7", {{3, 7}, {4, 7}}, {7}},
      {"EXCLUDE ( 3 4 )7 6", {{3, 7}, {4, 7}, {3, 6}, {4, 6}}, {6, 7}},
      {"EXCLUDE 3 (7 6", {{3, 7}, {3, 6}}, {6, 7}},
  };
  for (const PairCase& c : excludes) {
    SCOPED_TRACE(c.text);
    OptionsFixture f;
    const Outcome outcome = f.Read(Crlf(c.text));
    ASSERT_FALSE(outcome.ended) << outcome.text;
    EXPECT_EQ(f.forced().pairs, c.pairs);
    for (int s = 0; s < 8; ++s) {
      const bool expected =
          std::find(c.unmergeable.begin(), c.unmergeable.end(), s) == c.unmergeable.end();
      EXPECT_EQ(f.sectors()[s].mergeable, expected) << s;
    }
    EXPECT_EQ(f.matrix().VisiblePairCount(), 0);
  }

  OptionsFixture f;
  // INCLUDE clears only the source-to-target bit. Sector 5, the target, loses mergeability while
  // the source, sector 1, keeps it.
  f.matrix().ClearRejected(1, 5);
  ASSERT_FALSE(f.Read(Crlf("INCLUDE (1 2 ) 5")).ended);
  EXPECT_FALSE(f.matrix().IsRejected(2, 5));
  EXPECT_TRUE(f.matrix().IsRejected(5, 2)) << "one direction only";
  EXPECT_EQ(f.matrix().VisiblePairCount(), 2) << "(1, 5) was clear already";
  EXPECT_FALSE(f.sectors()[5].mergeable);
  EXPECT_TRUE(f.sectors()[1].mergeable);
  EXPECT_TRUE(f.forced().pairs.empty());
}

TEST(PairCommandTest, ASourceIsRequired) {
  // A missing list, a non-number where the first source should be, and a lone comma all leave the
  // command without a source.
  for (const std::string text : {"EXCLUDE\n", "INCLUDE x 1\n", "EXCLUDE , \n"}) {
    OptionsFixture f;
    EXPECT_EQ(FirstLine(f.Read(Crlf("\n" + text)).text), SyntaxErrorText(2)) << text;
  }
}

TEST(PairCommandTest, CapacitiesOfPairsAndSourcesAreEnforced) {
  // 101 lines of 50 sources and 2 targets: 10,100 pairs, the most there is room for.
  std::string sources = "(";
  // The 50 sources all repeat sector 0; duplicates are still counted, so 50 sources × 2 targets ×
  // 101 lines fill the 10,100 pairs exactly.
  for (int i = 0; i < 50; ++i) sources += "0 ";
  std::string text;
  for (int line = 0; line < 101; ++line) text += "EXCLUDE " + sources + ") 1 2\n";
  OptionsFixture f;
  ASSERT_FALSE(f.Read(Crlf(text)).ended);
  EXPECT_EQ(f.forced().pairs.size(), 10100u);
  const Outcome full = f.Read(Crlf("EXCLUDE 3 4\n"));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.text,
            "Error in option file TEST.REJ, line 102: more than 10100 sector pairs "
            "are excluded.\r\nTEST.REJ:102: at \"4\"\r\n");

  std::string many = "(";
  for (int i = 0; i < 100; ++i) many += "1 ";
  OptionsFixture g;
  const Outcome tooMany = g.Read(Crlf("INCLUDE " + many + ") 2\n"));
  EXPECT_EQ(tooMany.status, 1);
  EXPECT_NE(tooMany.text.find("line 1: more than 99 source sectors"), std::string::npos);
  OptionsFixture h;
  EXPECT_FALSE(h.Read(Crlf("INCLUDE " + many.substr(0, many.size() - 2) + ") 2\n")).ended);
}

TEST(ListCommandTest, ACommandWithNothingListedIsAnErrorThatNamesIt) {
  struct EmptyCase {
    const char* text;
    const char* word;
  };
  // The report quotes the word where the reader found the list empty: the command itself when
  // nothing follows, the last number read when no target is left, or the "()" and ")" tokens
  // themselves.
  const EmptyCase cases[] = {
      {"NODOORS", "NODOORS"},
      {"PROCESS # every sector", "PROCESS"},
      {"TRACE ( )", ")"},
      {"GROUP 3", "3"},
      {"BLIND 3", "3"},
      {"EXCLUDE", "EXCLUDE"},
      {"EXCLUDE () 7", "()"},
      // A ")" right after a digit only ends that number: no target is left.
      {"EXCLUDE (3 4) 7 6", "6"},
      {"INCLUDE 3 # the secret room", "3"},
      {"LINE", "LINE"},
  };
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.text);
    OptionsFixture f;
    const Outcome outcome = f.Read(Crlf(std::string("\n") + c.text + "\n"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.text, SyntaxErrorText(2) + "TEST.REJ:2: at \"" + c.word +
                                "\": the command names no sector or line.\r\n");
  }
  // A comment after a list or a value is no error.
  OptionsFixture f;
  // Each "#" ends its line cleanly, and the single pair (0, 5) is recorded.
  EXPECT_FALSE(f.Read(Crlf("EXCLUDE 0 5 # the secret room\nDOORS 3 # at most\n")).ended);
  EXPECT_EQ(f.forced().pairs.size(), 1u);
}

TEST(GroupCommandTest, ListedSectorsAreMergedIntoTheTarget) {
  OptionsFixture f;
  // The first number is the target and the rest are merged into it; the target's own appearance in
  // the list is skipped. groupSize 3 counts the target and the two sectors merged into it.
  ASSERT_FALSE(f.Read(Crlf("GROUP 2 1 2 3\n")).ended);
  EXPECT_EQ(f.sectors()[1].mergedInto, 2);
  EXPECT_EQ(f.sectors()[2].mergedInto, -1) << "a sector is never merged into itself";
  EXPECT_EQ(f.sectors()[3].mergedInto, 2);
  EXPECT_EQ(f.sectors()[2].groupSize, 3);
  // Room 2 now borders rooms 0 and 4 directly.
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[2].portals, {64, 0}, {64, 64}), 1);
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[2].portals, {256, 64}, {256, 0}), 1);
}

TEST(GroupCommandTest, AMergedTargetStandsForItsGroupSoNoMergeGoesInACircle) {
  OptionsFixture f;
  // After GROUP 5 4, target 4 resolves to 5, so 3 is merged into 5, and the listed 5 is the
  // group's own target and is skipped. Sector 4's portal and wall lists are emptied when it is
  // merged.
  ASSERT_FALSE(f.Read(Crlf("GROUP 5 4\nGROUP 4 3 5\n")).ended);
  EXPECT_EQ(f.sectors()[5].mergedInto, -1);
  EXPECT_EQ(f.sectors()[4].mergedInto, 5);
  EXPECT_EQ(f.sectors()[3].mergedInto, 5);
  EXPECT_EQ(f.sectors()[4].portals, nullptr);
  EXPECT_EQ(f.sectors()[4].walls, nullptr);
}

TEST(GroupCommandTest, ANegativeTargetEndsTheRun) {
  OptionsFixture f;
  const Outcome outcome = f.Read(Crlf("\nGROUP -1 2\n"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.text,
            "Error in option file TEST.REJ, line 2: the GROUP target -1 is negative; it must be "
            "a sector number.\r\nTEST.REJ:2: at \"-1\"\r\n");
}

TEST(SectorListCommandTest, NoDoorsProcessAndTraceMarkTheirSectors) {
  OptionsFixture f;
  ASSERT_TRUE(f.sectors()[7].isClosed);
  // NODOORS clears the closed flag the fixture set on sector 7 and leaves it mergeable. PROCESS
  // makes only its listed sectors unmergeable, and TRACE marks sectors without changing
  // mergeability.
  ASSERT_FALSE(f.Read(Crlf("NODOORS 7\nPROCESS (1, 2)\nTRACE 0 6 # the traced ones\n")).ended);
  EXPECT_FALSE(f.sectors()[7].isClosed);
  EXPECT_TRUE(f.sectors()[7].mergeable);
  EXPECT_FALSE(f.sectors()[1].mergeable);
  EXPECT_FALSE(f.sectors()[2].mergeable);
  EXPECT_TRUE(f.sectors()[3].mergeable);
  EXPECT_TRUE(f.sectors()[0].trace);
  EXPECT_TRUE(f.sectors()[6].trace);
  EXPECT_TRUE(f.sectors()[6].mergeable);
}

}  // namespace
}  // namespace zyk::options::test
