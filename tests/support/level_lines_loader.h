// Test helper: a level's lines and REJECT table, from a WAD image or file or a level built in code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/level_lines.h"
#include "model/reject_matrix.h"
#include "support/level_loader.h"
#include "support/wad_builder.h"

namespace zyk::test {

struct LoadedLevel {
  std::vector<model::LevelLine> lines;
  std::int32_t sectorCount = 0;
  std::vector<std::uint8_t> reject;  // the REJECT lump as stored
};

// The level `levelName` ("" for the first) of a WAD image, opened as a run
// opens it; `name` is the WAD's name in messages.
inline LoadedLevel LevelLinesOf(Bytes wad, const std::string& levelName = "",
                                const std::string& name = "level.wad") {
  const OpenLevel open(std::move(wad), levelName, name);
  LoadedLevel level;
  level.lines = model::ReadLevelLines(open.reader());
  level.sectorCount = open.reader().SectorCount();
  const wad::LumpPlace place = open.wad().lumps().reject;
  level.reject.resize(static_cast<std::size_t>(place.size > 0 ? place.size : 0));
  if (!level.reject.empty()) {
    open.wad().source().ReadAt(place.pos, level.reject.data(), level.reject.size(), "REJECT");
  }
  return level;
}

// The level `levelName` ("" for the first) of a WAD file.
inline LoadedLevel LoadLevelLines(const std::string& wadPath, const std::string& levelName = "") {
  return LevelLinesOf(ReadFile(wadPath), levelName, wadPath);
}

// The lines of a level built in code (its REJECT lump all zero).
inline LoadedLevel BuildLevelLines(const LevelBuilder& builder) {
  return LevelLinesOf(OneLevelWad(builder));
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
