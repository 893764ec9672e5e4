// Test helper: a level's lines and REJECT table, from a WAD file or from a level built in code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/level_lines.h"
#include "model/reject_matrix.h"
#include "platform/console.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

namespace zyk::test {

struct LoadedLevel {
  std::vector<model::LevelLine> lines;
  std::int32_t sectorCount = 0;
  std::vector<std::uint8_t> reject;  // the REJECT lump as stored
};

// The level `levelName` ("" for the first) of a DOOM-format WAD file.
inline LoadedLevel LoadLevelLines(const std::string& wadPath, const std::string& levelName = "") {
  std::string ignored;
  platform::Console console(&ignored);
  wad::InputWad input(console, wadPath, false);
  wad::LumpName name = wad::MakeLumpName(levelName);
  if (!levelName.empty()) input.FindLevelMarker(name);
  input.LocateLevelLumps(name);
  const wad::LevelReader reader(input, name, true);
  LoadedLevel level;
  level.lines = model::ReadLevelLines(reader);
  level.sectorCount = reader.SectorCount();
  const wad::LumpPlace place = input.lumps().reject;
  level.reject.resize(static_cast<std::size_t>(place.size > 0 ? place.size : 0));
  if (!level.reject.empty()) {
    input.source().ReadAt(place.pos, level.reject.data(), level.reject.size(), "REJECT");
  }
  return level;
}

// The lines of a level built in code (its REJECT lump all zero).
inline LoadedLevel BuildLevelLines(const LevelBuilder& builder) {
  TempDir dir;
  WadBuilder wad;
  wad.AddLevel("MAP01", builder);
  wad.Write(dir.File("level.wad"));
  return LoadLevelLines(dir.File("level.wad"));
}

// The table of REJECT lump bytes for n sectors; bits beyond the lump are rejected.
inline model::RejectMatrix TableOfLump(std::int32_t n, const std::vector<std::uint8_t>& lump) {
  model::RejectMatrix table(n);
  for (std::int32_t from = 0; from < n; ++from) {
    for (std::int32_t to = 0; to < n; ++to) {
      const std::uint64_t k = table.Index(from, to);
      const bool rejected = (k >> 3) >= lump.size() || ((lump[k >> 3] >> (k & 7)) & 1) != 0;
      if (!rejected) table.ClearRejected(from, to);
    }
  }
  return table;
}

}  // namespace zyk::test
