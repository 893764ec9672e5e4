// Whole runs of zyk with option files on generated levels: the written
// REJECT lump, the report file and the error texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::options::test {
namespace {

using zyk::test::Bytes;
using zyk::test::LevelBuilder;
using zyk::test::RunResult;
using zyk::test::TempDir;

void WriteText(const std::string& path, const std::string& text) {
  zyk::test::WriteFile(path, Bytes(text.begin(), text.end()));
}

// A straight corridor of `rooms` 64 x 64 rooms along x (RowOfRooms): room
// i is sector i and shares linedef 3 i + 2, from (x, 64) to (x, 0), with
// room i + 1 (room 0 adds its west, top, east and bottom edges in turn,
// every further room its top, east and bottom).
class CorridorRun {
 public:
  explicit CorridorRun(int rooms, std::vector<int> standalone = {}) : rooms_(rooms) {
    LevelBuilder level = zyk::test::RowOfRooms(rooms);
    // Rooms far away, joined to nothing.
    for (const int i : standalone) level.AddRoom(64 * i, 1000, 64 * i + 64, 1064);
    rooms_ += static_cast<int>(standalone.size());
    zyk::test::WriteFile(dir_.File("E1.WAD"), zyk::test::OneLevelWad(level, "E1M1"));
    std::filesystem::create_directory(dir_.File("cfg"));
  }

  // Linedef number of the line between room i and room i + 1.
  static int Between(int i) { return 3 * i + 2; }

  void Options(const std::string& rej) { WriteText(dir_.File("e1.rej"), rej); }
  void GlobalOptions(const std::string& cfg) { WriteText(dir_.File("cfg/ZYK.CFG"), cfg); }

  RunResult Run(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"E1.WAD", "-nomap"};
    args.insert(args.end(), extra.begin(), extra.end());
    // ZYK names the directory of ZYK.CFG, so no stray file beside the binary is read.
    result_ = zyk::test::RunZyk(args, dir_.path(), {"ZYK=" + dir_.File("cfg") + "/"});
    return result_;
  }

  // True when the written REJECT lump rejects the pair (from, to).
  bool Rejected(int from, int to) const {
    const Bytes wad = zyk::test::ReadFile(dir_.File("E1.WAD"));
    const zyk::test::LumpView lump = zyk::test::FindLump(wad, "REJECT", "E1M1");
    const int k = from * rooms_ + to;
    return (wad[static_cast<std::size_t>(lump.pos + k / 8)] >> (k % 8)) & 1;
  }

  const TempDir& dir() const { return dir_; }
  const RunResult& result() const { return result_; }

 private:
  TempDir dir_;
  int rooms_;
  RunResult result_;
};

#define ASSERT_RAN(run)                                                                  \
  do {                                                                                   \
    const RunResult& r_ = (run).result();                                                \
    ASSERT_EQ(r_.status, 0) << r_.output;                                                \
    ASSERT_NE(r_.output.find("Reading option file..."), std::string::npos) << r_.output; \
  } while (0)

TEST(OptionsEndToEndTest, IncludeMakesAPairVisibleInOneDirection) {
  CorridorRun run(2, {10});  // rooms 0 and 1 joined, room 2 far away
  run.Options("INCLUDE 0 2\r\n");
  // Without merging: a group shares its representative's sight after the sweep.
  run.Run({"-PERFECT"});
  ASSERT_RAN(run);
  EXPECT_FALSE(run.Rejected(0, 2));
  EXPECT_TRUE(run.Rejected(2, 0));
  EXPECT_TRUE(run.Rejected(1, 2));
  EXPECT_FALSE(run.Rejected(0, 1));
}

TEST(OptionsEndToEndTest, ExcludeForcesAPairRejectedAfterPostProcessing) {
  // Room 0 is merged into room 1; post-processing gives it room 1's sight of
  // room 3, and the forced pair takes that back.
  CorridorRun run(4);
  run.Options("GROUP 1 0\r\nEXCLUDE 0 3\r\nTRACE 0 1 2 3\r\n");
  run.Run({"-PERFECT"});
  ASSERT_RAN(run);
  EXPECT_TRUE(run.Rejected(0, 3));
  EXPECT_FALSE(run.Rejected(3, 0));
  EXPECT_FALSE(run.Rejected(1, 3));
  EXPECT_FALSE(run.Rejected(0, 2));
  // 16 pairs, 15 visible: one 1 in the statistics.
  EXPECT_NE(run.result().output.find("Number of 1's set in the reject map: 1\r\n"),
            std::string::npos)
      << run.result().output;
}

TEST(OptionsEndToEndTest, LineLeftAndRightCloseALineBothWaysOrOne) {
  struct CloseCase {
    const char* command;
    bool zeroSeesOne;  // sight from room 0 (right of the line) into room 1
    bool oneSeesZero;
  };
  const CloseCase cases[] = {
      {"LINE", false, false},
      {"LEFT", false, true},
      {"RIGHT", true, false},
      {"LEFT+RIGHT", false, false},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.command);
    CorridorRun run(3);
    const std::string line = std::to_string(CorridorRun::Between(0));
    const std::string command = c.command;
    run.Options(command == "LEFT+RIGHT" ? "LEFT " + line + "\r\nRIGHT " + line + "\r\n"
                                        : command + " " + line + "\r\n");
    run.Run({"-PERFECT"});
    ASSERT_RAN(run);
    EXPECT_EQ(!run.Rejected(0, 1), c.zeroSeesOne);
    EXPECT_EQ(!run.Rejected(0, 2), c.zeroSeesOne);
    EXPECT_EQ(!run.Rejected(1, 0), c.oneSeesZero);
    EXPECT_EQ(!run.Rejected(2, 0), c.oneSeesZero);
    EXPECT_FALSE(run.Rejected(1, 2));
    EXPECT_FALSE(run.Rejected(2, 1));
  }
}

TEST(OptionsEndToEndTest, BlockAndOneStopSightThatPassesBothLines) {
  struct RuleCase {
    const char* command;
    bool zeroSeesThree;
    bool threeSeesZero;
  };
  const RuleCase cases[] = {
      {"", true, true},
      {"BLOCK", false, false},
      {"ONE", false, true},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.command);
    CorridorRun run(4);
    const std::string lines =
        std::to_string(CorridorRun::Between(0)) + " " + std::to_string(CorridorRun::Between(2));
    run.Options(*c.command ? std::string(c.command) + " " + lines + "\r\n" : "# nothing\r\n");
    run.Run({"-PERFECT"});
    ASSERT_RAN(run);
    EXPECT_EQ(!run.Rejected(0, 3), c.zeroSeesThree);
    EXPECT_EQ(!run.Rejected(3, 0), c.threeSeesZero);
    // Paths that pass only one of the two lines stay open.
    EXPECT_FALSE(run.Rejected(0, 2));
    EXPECT_FALSE(run.Rejected(1, 3));
    EXPECT_FALSE(run.Rejected(2, 0));
    EXPECT_FALSE(run.Rejected(3, 1));
  }
}

TEST(OptionsEndToEndTest, ReportWritesThePairsFoundAtTheGivenLengthInTheOrderFound) {
  CorridorRun run(3);
  // Traced sectors are searched alike; only the map shows the difference.
  run.Options("REPORT 2\r\nTRACE 0 1 2\r\n");
  run.Run({"-PERFECT"});
  ASSERT_RAN(run);
  const Bytes bytes = zyk::test::ReadFile(run.dir().File("E1.RPT"));
  const std::string report(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\r') << "lines end with CR LF";
    lines.push_back(line.substr(0, line.size() - 1));
  }
  ASSERT_EQ(lines.size(), 7u) << report;
  EXPECT_EQ(lines[0], "# All sectors with LOS distance>2 are reported.");
  // Sector by sector; room 0 sees room 2 only through room 1, room 2 room 0
  // only through room 1, so each comes second.
  EXPECT_EQ(lines[1], "0,1");
  EXPECT_EQ(lines[2], "0,2");
  EXPECT_EQ((std::set<std::string>{lines[3], lines[4]}), (std::set<std::string>{"1,0", "1,2"}));
  EXPECT_EQ(lines[5], "2,1");
  EXPECT_EQ(lines[6], "2,0");
}

TEST(OptionsEndToEndTest, ASyntaxErrorNamesItsLineCountedOverBothFiles) {
  CorridorRun run(2);
  run.GlobalOptions("# global\n\nDOORS 5\n\n\n\n\n\n\n# tenth line\n");
  run.Options("TRACE 1\r\nPERFECT\r\n?\r\n");
  const Bytes before = zyk::test::ReadFile(run.dir().File("E1.WAD"));
  const RunResult result = run.Run();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(
      result.output.find("Reading option file...\r\nSyntax error in option file line 13.\r\n"),
      std::string::npos)
      << result.output;
  EXPECT_EQ(zyk::test::ReadFile(run.dir().File("E1.WAD")), before);
}

}  // namespace
}  // namespace zyk::options::test
