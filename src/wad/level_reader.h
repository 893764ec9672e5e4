// Reading the records of a level's SECTORS, LINEDEFS, SIDEDEFS and VERTEXES.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wad/input_wad.h"

namespace zyk::wad {

// A LINEDEFS record in the HEXEN layout: the right sidedef at offset 12 and
// the left at 14 whatever the level's format.
struct LinedefRecord {
  std::uint16_t startVertex = 0;
  std::uint16_t endVertex = 0;
  std::uint16_t flags = 0;
  std::uint16_t rightSidedef = kNoSidedef;
  std::uint16_t leftSidedef = kNoSidedef;
};

// A VERTEXES record: a map position in map units, y growing north.
struct VertexRecord {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// Reads records by number. The four lumps are held in memory; a vertex or
// sidedef number beyond its lump reads the file at the computed position,
// and one beyond the end of the file ends the run with a message naming the
// level, the lump and the number.
class LevelReader {
 public:
  LevelReader(const InputWad& wad, const LumpName& levelName, bool doomFormat);

  std::int32_t SectorCount() const { return sectorCount_; }
  std::int32_t LinedefCount() const { return linedefCount_; }
  const std::string& LevelText() const { return levelText_; }

  // Floor and ceiling height of sector j (0 <= j < SectorCount()).
  void SectorHeights(std::int32_t j, std::int16_t& floor, std::int16_t& ceiling) const;
  // Linedef i (0 <= i, may lie beyond the lump as long as it is in the file).
  LinedefRecord Linedef(std::int64_t i) const;
  VertexRecord Vertex(std::uint16_t v) const;
  std::int16_t SidedefSector(std::uint16_t s) const;

 private:
  void Read(const LumpPlace& lump, const std::vector<unsigned char>& data, std::int64_t offset,
            unsigned char* out, std::size_t n, const char* lumpName, const char* what,
            std::int64_t number) const;

  const InputWad& wad_;
  std::string levelText_;
  bool doomFormat_;
  int linedefSize_;
  std::int32_t sectorCount_;
  std::int32_t linedefCount_;
  std::vector<unsigned char> sectors_;
  std::vector<unsigned char> linedefs_;
  std::vector<unsigned char> sidedefs_;
  std::vector<unsigned char> vertexes_;
};

}  // namespace zyk::wad
