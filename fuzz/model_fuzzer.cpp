// Fuzz target: the model builder (sector table, linedef pass, compaction of
// the line lists) fed a level's SECTORS, VERTEXES, LINEDEFS and SIDEDEFS.
//
// Input layout: byte 0 bit 0 = HEXEN linedefs; bytes 1-6 = the sizes of
// SECTORS, VERTEXES and LINEDEFS (uint16 each, cut to what is there); then
// those lumps' bytes in that order; the rest is SIDEDEFS. The lumps go into
// a WAD as one level behind the marker MAP01, so vertex and sidedef numbers
// beyond their lumps read the lumps and directory behind them, or the end of
// the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "model/compaction.h"
#include "model/model_builder.h"
#include "platform/console.h"
#include "platform/run_end.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const bool hexen = (data[0] & 1) != 0;
  std::size_t at = 7;
  auto take = [&](std::size_t wanted) {
    const std::size_t n = std::min(wanted, size - at);
    zyk::fuzz::Bytes lump(data + at, data + at + n);
    at += n;
    return lump;
  };
  const zyk::fuzz::Bytes sectors = take(static_cast<std::size_t>(data[1] | data[2] << 8));
  const zyk::fuzz::Bytes vertexes = take(static_cast<std::size_t>(data[3] | data[4] << 8));
  const zyk::fuzz::Bytes linedefs = take(static_cast<std::size_t>(data[5] | data[6] << 8));
  const zyk::fuzz::Bytes sidedefs = take(size - at);
  const std::size_t sectorCount = sectors.size() / 26;
  const zyk::fuzz::Bytes wad = zyk::fuzz::AssembleWad({
      {"MAP01", {}},
      {"LINEDEFS", linedefs},
      {"SIDEDEFS", sidedefs},
      {"VERTEXES", vertexes},
      {"SECTORS", sectors},
      {"REJECT", zyk::fuzz::Bytes((sectorCount * sectorCount + 7) / 8, 0)},
  });

  static zyk::fuzz::MemoryFile file;
  file.Set(wad.data(), wad.size());
  std::string text;
  zyk::platform::Console console(&text);
  try {
    zyk::wad::InputWad input(console, file.path(), false);
    zyk::wad::LumpName name{};
    input.LocateLevelLumps(name);
    const zyk::wad::LevelReader level(input, name, !hexen);
    if (level.SectorCount() == 0) return 0;  // the driver stops such a level first
    auto table = zyk::model::BuildSectorTable(level, console);
    zyk::model::ReadLinedefs(*table, level, console);
    zyk::model::CompactLineLists(*table);
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
