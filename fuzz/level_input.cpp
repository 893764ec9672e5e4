// Splitting a fuzz target's input into a level's lumps and putting them into a WAD image.
#include "level_input.h"

#include <algorithm>
#include <utility>

namespace zyk::fuzz {

bool ParseLevelInput(const std::uint8_t* data, std::size_t size, LevelInput& level) {
  if (size < 7) return false;
  level.flags = data[0];
  std::size_t at = 7;
  auto take = [&](std::size_t wanted) {
    const std::size_t n = std::min(wanted, size - at);
    Bytes lump(data + at, data + at + n);
    at += n;
    return lump;
  };
  Bytes sectors = take(static_cast<std::size_t>(data[1] | data[2] << 8));
  Bytes vertexes = take(static_cast<std::size_t>(data[3] | data[4] << 8));
  Bytes linedefs = take(static_cast<std::size_t>(data[5] | data[6] << 8));
  Bytes sidedefs = take(size - at);
  const std::size_t sectorCount = sectors.size() / 26;
  // Only the lumps a run needs, in a row.
  test::WadBuilder wad;
  wad.AddLump("MAP01", {});
  wad.AddLump("LINEDEFS", std::move(linedefs));
  wad.AddLump("SIDEDEFS", std::move(sidedefs));
  wad.AddLump("VERTEXES", std::move(vertexes));
  wad.AddLump("SECTORS", std::move(sectors));
  wad.AddLump("REJECT", Bytes((sectorCount * sectorCount + 7) / 8, 0));
  if ((level.flags & 1) != 0) wad.AddLump("BEHAVIOR", {});
  level.wad = wad.Build();
  return true;
}

}  // namespace zyk::fuzz
