// Whole runs of zyk on generated levels and on the fixture levels: the written REJECT lump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::sight {
namespace {

using zyk::test::Bytes;

// Runs zyk on `input` with the options and returns the written REJECT as
// rows of '0' (seen) and '1' (rejected).
std::string RejectRows(const std::string& input, int sectors,
                       const std::vector<std::string>& options) {
  zyk::test::TempDir dir;
  std::vector<std::string> args = {input, dir.File("out.wad")};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("-nomap");
  const zyk::test::RunResult run = zyk::test::RunZyk(args, dir.path());
  EXPECT_EQ(run.status, 0) << run.output;
  const Bytes out = zyk::test::ReadFile(dir.File("out.wad"));
  return zyk::test::RejectRows(out, sectors);
}

TEST(RunTest, LengthAndDoorLimitsOnARowOfRooms) {
  zyk::test::TempDir dir;
  zyk::test::LevelBuilder level;
  for (int i = 0; i < 4; ++i)
    level.AddRoom(100 * i, 0, 100 * i + 100, 100, {}, 0, i == 2 ? 0 : 128);
  zyk::test::WadBuilder wad;
  wad.AddLevel("MAP01", level);
  wad.Write(dir.File("row.wad"));
  struct Case {
    std::vector<std::string> options;
    std::string rows;
  };
  const Case cases[] = {
      {{"-perfect"}, "0000 0000 0000 0000"},
      {{"-perfect", "-length", "0"}, "1111 1111 1111 1111"},
      {{"-perfect", "-length", "1"}, "0111 1011 1101 1110"},
      {{"-perfect", "-length", "2"}, "0011 0001 1000 1100"},
      {{"-perfect", "-length", "3"}, "0001 0000 0000 1000"},
      // The distance limit counts from the source line's ends to the ends of
      // portals beyond the third sector: room 0's line at x=100, room 2's at x=300.
      {{"-perfect", "-distance", "199"}, "0001 0000 0000 1000"},
      {{"-perfect", "-distance", "200"}, "0000 0000 0000 0000"},
      // Its square does not fit 32 bits.
      {{"-perfect", "-distance", "50000"}, "0000 0000 0000 0000"},
      // Room 2 is shut: a path stops before it unless it is the first sector
      // across the source line; from it only its neighbours are seen.
      {{"-perfect", "-door", "1"}, "0011 0001 1000 1100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RejectRows(dir.File("row.wad"), 4, c.options), c.rows) << c.options.back();
  }
}

// Each fixture level is joined everywhere by clear straight lines; the
// search without its mend rejected exactly one pair on it.
TEST(RunTest, FixtureLevelsAreAllVisible) {
  const struct {
    const char* file;
    int sectors;
  } fixtures[] = {{"joined-window.wad", 4},
                  {"joined-rule1.wad", 5},
                  {"fan-tie.wad", 4},
                  {"classify-behind.wad", 4},
                  {"row46.wad", 4}};
  for (const auto& f : fixtures) {
    const std::string rows =
        RejectRows(std::string(ZYK_FIXTURES_DIR) + "/" + f.file, f.sectors, {"-perfect"});
    EXPECT_EQ(rows.find('1'), std::string::npos) << f.file << ": " << rows;
  }
}

}  // namespace
}  // namespace zyk::sight
