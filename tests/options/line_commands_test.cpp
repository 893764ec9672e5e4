// The line commands: closing two-sided lines and the sight rules of BLOCK and ONE.
#include <sstream>
#include <string>

#include "options/options_fixture.h"

namespace zyk::options::test {
namespace {

// The line between rooms 1 and 2: (128, 64) -> (128, 0), room 1 on its right.
constexpr Point kTop{128, 64};
constexpr Point kBottom{128, 0};

struct Closing {
  int rightPortals;  // room 1's portals from kTop to kBottom
  int rightWalls;
  int leftPortals;  // room 2's portals from kBottom to kTop
  int leftWalls;
};

void ExpectClosing(OptionsFixture& f, const Closing& c) {
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[1].portals, kTop, kBottom), c.rightPortals);
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[1].walls, kTop, kBottom), c.rightWalls);
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[2].portals, kBottom, kTop), c.leftPortals);
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[2].walls, kBottom, kTop), c.leftWalls);
  // Both sides get special treatment, whichever is closed.
  EXPECT_FALSE(f.sectors()[1].mergeable);
  EXPECT_FALSE(f.sectors()[2].mergeable);
  EXPECT_TRUE(f.sectors()[0].mergeable);
}

TEST(CloseLinesCommandTest, LineLeftAndRightCloseBothOrOneSide) {
  struct CloseCase {
    const char* command;
    Closing closing;
  };
  const CloseCase cases[] = {
      {"LINE", {0, 1, 0, 1}},
      {"LEFT", {0, 1, 1, 0}},
      {"RIGHT", {1, 0, 0, 1}},
  };
  for (const bool hexen : {false, true}) {
    for (const CloseCase& c : cases) {
      SCOPED_TRACE(std::string(c.command) + (hexen ? " HEXEN" : " DOOM"));
      OptionsFixture f(8, hexen);
      ASSERT_FALSE(f.Read(Crlf(std::string(c.command) + " " + std::to_string(f.Between(1)))).ended);
      ExpectClosing(f, c.closing);
    }
  }
  OptionsFixture f;
  const std::string n = std::to_string(f.Between(1));
  ASSERT_FALSE(f.Read(Crlf("LEFT " + n + "\nRIGHT " + n)).ended);
  ExpectClosing(f, {0, 1, 0, 1});
}

TEST(CloseLinesCommandTest, ASecondLineOnlyAddsWallsAndAListClosesEveryLine) {
  OptionsFixture f;
  const std::string n = std::to_string(f.Between(1));
  ASSERT_FALSE(
      f.Read(Crlf("LINE " + n + "\nLINE (" + n + ", " + std::to_string(f.Between(3)) + ")\n"))
          .ended);
  ExpectClosing(f, {0, 2, 0, 2});
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[3].portals, {256, 64}, {256, 0}), 0);
  EXPECT_EQ(OptionsFixture::Count(f.sectors()[4].portals, {256, 0}, {256, 64}), 0);
}

TEST(CloseLinesCommandTest, AOneSidedLineIsReported) {
  for (const char* command : {"LINE", "LEFT", "RIGHT", "BLOCK", "ONE"}) {
    SCOPED_TRACE(command);
    OptionsFixture f;
    const std::int32_t wall = f.Linedef({0, 0}, {0, 64});  // room 0's west side
    const std::string numbers = std::to_string(wall) + " " + std::to_string(f.Between(1));
    const Outcome outcome = f.Read(Crlf(std::string(command) + " " + numbers + "\n"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.text, "Line " + std::to_string(wall) +
                                " is not two-sided!\r\nError in option file.\r\nTEST.REJ:1: at \"" +
                                std::to_string(wall) + "\"\r\n");
  }
}

// The rules a sector holds, as (key, lineA, lineB) with each line by its
// ends, sector and presence.
std::string Describe(const model::RuleLine& l) {
  std::ostringstream out;
  out << l.p1.x << "," << l.p1.y << ">" << l.p2.x << "," << l.p2.y << "@" << l.sector
      << (l.present ? "" : "?");
  return out.str();
}
std::string Rules(OptionsFixture& f, int sector) {
  std::string out;
  for (const model::SightRule& r : f.sectors()[sector].sightRules) {
    std::ostringstream rule;
    rule << "[" << r.keyP1.x << "," << r.keyP1.y << ">" << r.keyP2.x << "," << r.keyP2.y << " "
         << Describe(r.lineA) << " " << Describe(r.lineB) << "]";
    out += rule.str();
  }
  return out;
}

TEST(SightRuleCommandTest, BlockGuardsBothLinesAndOneOnlyTheFirst) {
  OptionsFixture f;
  const std::string l1 = std::to_string(f.Between(1));  // rooms 1 | 2 at x = 128
  const std::string l2 = std::to_string(f.Between(3));  // rooms 3 | 4 at x = 256
  ASSERT_FALSE(f.Read(Crlf("BLOCK " + l1 + " " + l2 + " ignored\nTRACE 6\n")).ended);
  EXPECT_EQ(Rules(f, 1), "[128,64>128,0 256,64>256,0@3 256,0>256,64@4]");
  EXPECT_EQ(Rules(f, 2), "[128,0>128,64 256,64>256,0@3 256,0>256,64@4]");
  EXPECT_EQ(Rules(f, 3), "[256,64>256,0 128,64>128,0@1 128,0>128,64@2]");
  EXPECT_EQ(Rules(f, 4), "[256,0>256,64 128,64>128,0@1 128,0>128,64@2]");
  for (const int s : {1, 2, 3, 4}) EXPECT_FALSE(f.sectors()[s].mergeable) << s;
  EXPECT_TRUE(f.sectors()[6].trace);

  OptionsFixture g;
  // The second number may stand on the next line, which is then not counted:
  // the Z on the third line is reported on line 2.
  EXPECT_EQ(FirstLine(g.Read(Crlf("ONE " + l1 + "\n" + l2 + "\nZ\n")).text), SyntaxErrorText(2));
  EXPECT_EQ(Rules(g, 1), "[128,64>128,0 256,64>256,0@3 256,0>256,64@4]");
  EXPECT_EQ(Rules(g, 2), "[128,0>128,64 256,64>256,0@3 256,0>256,64@4]");
  EXPECT_EQ(Rules(g, 3), "");
  EXPECT_EQ(Rules(g, 4), "");
  for (const int s : {1, 2, 3, 4}) EXPECT_FALSE(g.sectors()[s].mergeable) << s;
}

TEST(SightRuleCommandTest, NewRulesGoToTheHeadAndMissingPortalsAreMarked) {
  OptionsFixture f;
  const std::string l1 = std::to_string(f.Between(1));
  const std::string l2 = std::to_string(f.Between(2));  // rooms 2 | 3 at x = 192
  const std::string l3 = std::to_string(f.Between(3));
  ASSERT_FALSE(
      f.Read(Crlf("RIGHT " + l3 + "\nONE " + l1 + " " + l2 + "\nONE " + l1 + " " + l3 + "\n"))
          .ended);
  // Room 4's portal along l3 became a wall: that side of the rule is absent.
  EXPECT_EQ(Rules(f, 1),
            "[128,64>128,0 256,64>256,0@3 256,0>256,64@4?]"
            "[128,64>128,0 192,64>192,0@2 192,0>192,64@3]");
}

TEST(SightRuleCommandTest, ASideWithoutAValidSectorIsOutOfRange) {
  // The left sidedef of the line between rooms 1 and 2 names sector 99.
  int leftSidedef = -1;
  OptionsFixture probe;
  leftSidedef = probe.level().Linedef(probe.Between(1)).leftSidedef;
  const OptionsFixture::Patch sector99 = [&](RawLevel& lumps) {
    lumps.SetSidedefSector(leftSidedef, 99);
  };
  OptionsFixture f(8, false, sector99);
  const std::string l1 = std::to_string(f.Between(1));
  const std::string l2 = std::to_string(f.Between(3));
  const std::string expected =
      "Value out of range error in option file line 2.\r\n"
      "\n\rThere are only 8 sectors and " +
      std::to_string(f.level().LinedefCount()) + " lines in this wad.\r\n";
  EXPECT_EQ(f.Read(Crlf("\nBLOCK " + l1 + " " + l2 + "\n")).text,
            expected + "TEST.REJ:2: at \"" + l1 + "\"\r\n");
  // After the second number the line is counted already.
  OptionsFixture g(8, false, sector99);
  std::string laterLine = expected;
  laterLine.replace(laterLine.find("line 2"), 6, "line 3");
  EXPECT_EQ(g.Read(Crlf("\nONE " + l2 + " " + l1 + "\n")).text,
            laterLine + "TEST.REJ:3: at \"" + l1 + "\"\r\n");
  // LINE ignores such a side.
  OptionsFixture h(8, false, sector99);
  ASSERT_FALSE(h.Read(Crlf("LINE " + l1)).ended);
  EXPECT_EQ(OptionsFixture::Count(h.sectors()[1].walls, kTop, kBottom), 1);
}

TEST(SightRuleCommandTest, LinedefNumbersAreNotLimitedButMustLieInTheFile) {
  OptionsFixture f;
  const Outcome outcome = f.Read(Crlf("BLOCK 100000 1\n"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.text.find("linedef 100000"), std::string::npos) << outcome.text;
  EXPECT_NE(outcome.text.find("beyond the end of the file"), std::string::npos) << outcome.text;
}

}  // namespace
}  // namespace zyk::options::test
