// Writes the seed corpora of the fuzz targets: levels made with the tests'
// level and WAD builders, and a few option files.
//
// Usage: zyk_fuzz_seeds DIR   (writes DIR/wad, DIR/model and DIR/options)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace {

using zyk::test::Bytes;
using zyk::test::LevelBuilder;
using zyk::test::RawLevel;
using zyk::test::RowOfRooms;
using zyk::test::WadBuilder;

void Write(const std::filesystem::path& dir, const std::string& name, const Bytes& data) {
  std::filesystem::create_directories(dir);
  zyk::test::WriteFile((dir / name).string(), data);
}

// Two rooms and a corridor with a bend, a pillar, a closed door sector, a
// blocking line and a self-referencing line.
LevelBuilder Mixed() {
  LevelBuilder level;
  level.AddRoom(0, 0, 128, 128, {{128, 32}, {128, 96}});
  level.AddRoom(128, 32, 192, 96, {}, 0, 0);  // closed: floor = ceiling
  level.AddRoom(192, 0, 320, 128, {{192, 32}, {192, 96}, {256, 0}});
  level.AddRoom(256, -128, 320, 0, {{256, 0}});
  level.AddInnerWall(0, {40, 40}, {40, 80});
  level.AddInnerWall(0, {40, 80}, {80, 80});
  level.AddSelfLine(2, {220, 20}, {300, 20});
  level.SetNotTwoSided({256, 0}, {320, 0});
  return level;
}

// The model target's input: flags, three lump sizes, the lumps.
Bytes ModelInput(const LevelBuilder& level, bool hexen) {
  const RawLevel lumps = level.Build(hexen);
  Bytes out = {static_cast<std::uint8_t>(hexen ? 1 : 0)};
  for (const Bytes* lump : {&lumps.sectors, &lumps.vertexes, &lumps.linedefs}) {
    out.push_back(static_cast<std::uint8_t>(lump->size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(lump->size() >> 8));
  }
  for (const Bytes* lump : {&lumps.sectors, &lumps.vertexes, &lumps.linedefs, &lumps.sidedefs}) {
    out.insert(out.end(), lump->begin(), lump->end());
  }
  return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zyk_fuzz_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];

  {
    Write(root / "wad", "one-room.wad", zyk::test::OneLevelWad(RowOfRooms(1)));
    WadBuilder two;
    two.AddLevel("E1M1", RowOfRooms(3));
    two.AddLevel("E1M2", Mixed(), 0);
    Write(root / "wad", "two-levels.wad", two.Build("IWAD"));
    WadBuilder hexen;
    hexen.AddLevel("MAP01", Mixed(), 7, true);
    Write(root / "wad", "hexen.wad", hexen.Build());
    WadBuilder noReject;
    noReject.AddLump("MAPINFO", {});
    noReject.AddLevel("MAP01", RowOfRooms(2), zyk::test::kNoReject);
    Write(root / "wad", "no-reject.wad", noReject.Build());
  }

  Write(root / "model", "row.bin", ModelInput(RowOfRooms(4), false));
  Write(root / "model", "mixed.bin", ModelInput(Mixed(), false));
  Write(root / "model", "mixed-hexen.bin", ModelInput(Mixed(), true));
  Write(root / "model", "far.bin", ModelInput(RowOfRooms(3, 20000), false));

  // Linedef 3 i + 2 of the options target's level joins room i and room i + 1;
  // linedef 25 names the sectors -1 and 99.
  const std::vector<std::pair<std::string, std::string>> options = {
      {"settings.rej",
       "# settings\r\nNOMAP\r\nPERFECT\r\nDOORS 2\r\nDISTANCE $200\r\n"
       "LENGTH 5\r\nPREPROCESS 7\r\nPROCESS 3\r\nREPORT 2\r\n"},
      {"sectors.rej",
       "GROUP 1 2 3\r\nNODOORS (4, 5)\r\nEXCLUDE 0 6 7\r\nINCLUDE (1 2) 7\r\n"
       "INV BA BLI 3 5 4\r\nSAFE 2 1\r\nBAND SAFE 7 3 4\r\nTRACE 0\r\n"},
      {"lines.rej", "LINE 2\r\nLEFT 5\r\nRIGHT (8, 11)\r\nBLOCK 5 14\r\nONE 2 17\r\n"},
      {"sections.rej", "E1M1\nNOM\nMAP01\nGROUP 0 1\nE1M2 # skipped\nG 2 3\nE1\nLEN 3\n"},
      {"errors.rej", "BLOCK 25 2\r\nGROUP 1 99\r\n"},
  };
  for (const auto& [name, text] : options) Write(root / "options", name, Text(text));
  return 0;
}
