// A minimal read-only WAD reader for the benchmark and the checker: levels and their lumps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyk::bench {

// One level of a WAD: its marker name and the bytes of the lumps the tools read.
struct LevelData {
  std::string name;
  std::vector<std::uint8_t> vertexes;
  std::vector<std::uint8_t> linedefs;
  std::vector<std::uint8_t> sidedefs;
  std::vector<std::uint8_t> sectors;
  std::vector<std::uint8_t> reject;
  bool hexen = false;  // a BEHAVIOR lump follows the marker
};

// Reads the whole WAD; throws std::runtime_error when it cannot be read.
class WadFile {
 public:
  explicit WadFile(const std::string& path);
  // The level marker names (ExMy, MAPxx) in directory order.
  std::vector<std::string> LevelNames() const;
  // The level's lumps (those up to the next marker); empty lumps when absent.
  LevelData Level(const std::string& name) const;

 private:
  struct Entry {
    std::int32_t pos;
    std::int32_t size;
    std::string name;
  };
  std::vector<std::uint8_t> bytes_;
  std::vector<Entry> dir_;
};

// A linedef with both sides resolved to sector numbers (-1: no side).
struct LevelLine {
  std::int16_t x1, y1, x2, y2;
  std::uint16_t flags;
  std::int32_t rightSector;
  std::int32_t leftSector;
};
// The linedefs of a level with their sides' sectors (DOOM or HEXEN layout).
std::vector<LevelLine> ReadLines(const LevelData& level);
inline std::int32_t SectorCount(const LevelData& level) {
  return static_cast<std::int32_t>(level.sectors.size() / 26);
}

}  // namespace zyk::bench
