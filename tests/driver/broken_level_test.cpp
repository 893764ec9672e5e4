// Levels with broken geometry (found by fuzzing) run to the end: the search
// must stay finite whatever the lines look like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wad_builder.h"

namespace zyk::driver {
namespace {

using test::Bytes;

struct Line {
  test::Point from, to;
  int rightSector;
  int leftSector;  // -1: one-sided
};

// Level MAP01 from its lines (two-sided where both sides are given), with
// one sidedef per sector and `sectors` open sectors.
Bytes LevelOf(const std::vector<Line>& lines, int sectors) {
  Bytes vertexes, linedefs, sidedefs, sectorLump;
  std::vector<test::Point> known;
  auto vertex = [&](test::Point p) {
    for (std::size_t i = 0; i < known.size(); ++i) {
      if (known[i].x == p.x && known[i].y == p.y) return static_cast<int>(i);
    }
    known.push_back(p);
    test::PutI16(vertexes, p.x);
    test::PutI16(vertexes, p.y);
    return static_cast<int>(known.size()) - 1;
  };
  for (const Line& l : lines) {
    const bool twoSided = l.leftSector >= 0;
    for (const int v : {vertex(l.from), vertex(l.to), twoSided ? 4 : 1, 0, 0, l.rightSector,
                        twoSided ? l.leftSector : 0xFFFF}) {
      test::PutI16(linedefs, v);
    }
  }
  for (int s = 0; s < sectors; ++s) {
    sidedefs.resize(sidedefs.size() + 28, 0);
    test::PutI16(sidedefs, s);
    test::PutI16(sectorLump, 0);
    test::PutI16(sectorLump, 128);
    sectorLump.resize(sectorLump.size() + 22, 0);
  }
  test::WadBuilder wad;
  wad.AddLump("MAP01", {});
  wad.AddLump("LINEDEFS", linedefs);
  wad.AddLump("SIDEDEFS", sidedefs);
  wad.AddLump("VERTEXES", vertexes);
  wad.AddLump("SECTORS", sectorLump);
  wad.AddLump("REJECT", Bytes(static_cast<std::size_t>((sectors * sectors + 7) / 8), 0));
  return wad.Build();
}

TEST(BrokenLevelTest, CrossingPortalsDoNotSendTheSearchRoundForever) {
  // Sectors 0 and 1 share two portals that cross each other near (95, 31);
  // a third portal leads from sector 1 to sector 2, and two more from
  // sectors 0 and 1 to sector 3. A corridor through one of the crossing
  // portals was admitted through the other and back again without end,
  // until the stack overflowed.
  const std::vector<Line> lines = {
      {{16384, 16384}, {64, 0}, 0, 1},   {{128, 64}, {128, 0}, 1, 2},
      {{192, 64}, {2, 0}, 1, 0},         {{126, 557}, {269, 357}, 0, 3},
      {{-110, 344}, {441, 580}, 1, 3},
  };
  test::TempDir dir;
  test::WriteFile(dir.File("in.wad"), LevelOf(lines, 4));
  for (const char* mode : {"-perfect", "-nomap"}) {
    const test::RunResult r = test::RunZyk({"in.wad", "out.wad", "-nomap", mode}, dir.path());
    EXPECT_EQ(r.status, 0) << mode << "\n" << r.output;
    EXPECT_EQ(test::FindLump(test::ReadFile(dir.File("out.wad")), "REJECT").size, 2) << mode;
  }
}

}  // namespace
}  // namespace zyk::driver
