// Levels with broken geometry (found by fuzzing) run to the end: the search
// must stay finite whatever the lines look like.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

TEST(BrokenLevelTest, CrossingPortalsDoNotSendTheSearchRoundForever) {
  // Sectors 0 and 1 share two portals that cross each other near (95, 31);
  // a third portal leads from sector 1 to sector 2, and two more from
  // sectors 0 and 1 to sector 3. A corridor through one of the crossing
  // portals was admitted through the other and back again without end,
  // until the stack overflowed.
  test::LevelBuilder level;
  for (int s = 0; s < 4; ++s) level.AddSector({});
  level.AddLine({16384, 16384}, {64, 0}, 0, 1);
  level.AddLine({128, 64}, {128, 0}, 1, 2);
  level.AddLine({192, 64}, {2, 0}, 1, 0);
  level.AddLine({126, 557}, {269, 357}, 0, 3);
  level.AddLine({-110, 344}, {441, 580}, 1, 3);
  test::TempDir dir;
  test::WriteFile(dir.File("in.wad"), test::OneLevelWad(level));
  for (const char* mode : {"-perfect", "-nomap"}) {
    const test::RunResult r = test::RunZyk({"in.wad", "out.wad", "-nomap", mode}, dir.path());
    EXPECT_EQ(r.status, 0) << mode << "\n" << r.output;
    EXPECT_EQ(test::FindLump(test::ReadFile(dir.File("out.wad")), "REJECT").size, 2) << mode;
  }
}

}  // namespace
}  // namespace zyk::driver
