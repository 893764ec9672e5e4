// Record access for the level's lumps, in memory with a fall-back to the file.
#include "wad/level_reader.h"

#include <cstring>

#include "base/run_end.h"

namespace zyk::wad {

namespace {

// One vector of the lump's directory size; a zero-size lump gives an empty vector without a read.
std::vector<unsigned char> LoadLump(const InputWad& wad, const LumpPlace& lump, const char* name) {
  std::vector<unsigned char> data(static_cast<std::size_t>(lump.size));
  if (!data.empty()) {
    wad.source().ReadAt(lump.pos, data.data(), data.size(), std::string("lump ") + name);
  }
  return data;
}

}  // namespace

// linedefSize_ is declared before linedefCount_, so it is already set when the count is computed.
// The counts drop a trailing partial record: a 100-byte LINEDEFS lump with 14-byte DOOM records
// gives 7.
LevelReader::LevelReader(const InputWad& wad, const LumpName& levelName, bool doomFormat)
    : wad_(wad),
      levelText_(LumpNameText(levelName)),
      doomFormat_(doomFormat),
      linedefSize_(doomFormat ? kDoomLinedefSize : kHexenLinedefSize),
      sectorCount_(wad.lumps().sectors.size / kSectorSize),
      linedefCount_(wad.lumps().linedefs.size / linedefSize_),
      sectors_(LoadLump(wad, wad.lumps().sectors, "SECTORS")),
      linedefs_(LoadLump(wad, wad.lumps().linedefs, "LINEDEFS")),
      sidedefs_(LoadLump(wad, wad.lumps().sidedefs, "SIDEDEFS")),
      vertexes_(LoadLump(wad, wad.lumps().vertexes, "VERTEXES")) {}

void LevelReader::Read(const LumpPlace& lump, const std::vector<unsigned char>& data,
                       std::int64_t offset, unsigned char* out, std::size_t n, const char* lumpName,
                       const char* what, std::int64_t number) const {
  // A record inside the loaded bytes is copied from memory; any other, such as a number past the
  // lump, is read from the file at lump.pos plus offset.
  if (offset >= 0 &&
      offset + static_cast<std::int64_t>(n) <= static_cast<std::int64_t>(data.size())) {
    std::memcpy(out, data.data() + offset, n);
    return;
  }
  const std::int64_t pos = lump.pos + offset;
  // Only a position before the file's start or past its end ends the run, with a message naming
  // the record kind, number, level and lump.
  if (pos < 0 || pos + static_cast<std::int64_t>(n) > wad_.source().Size()) {
    Lines lines;
    lines << "Error: " + std::string(what) + " " + std::to_string(number) + " of level " +
                 levelText_ + " (lump " + lumpName + ") lies beyond the end of the file " +
                 wad_.source().Name() + ".";
    throw Failure(lines);
  }
  wad_.source().ReadAt(pos, out, n, std::string("lump ") + lumpName);
}

void LevelReader::SectorHeights(std::int32_t j, std::int16_t& floor, std::int16_t& ceiling) const {
  unsigned char raw[4];
  Read(wad_.lumps().sectors, sectors_, std::int64_t{kSectorSize} * j, raw, 4, "SECTORS", "sector",
       j);
  floor = ReadI16(raw);
  ceiling = ReadI16(raw + 2);
}

LinedefRecord LevelReader::Linedef(std::int64_t i) const {
  // Sixteen zeroed bytes hold either record size, so the HEXEN offsets can also be read from a
  // DOOM record after the move.
  unsigned char raw[16] = {};
  Read(wad_.lumps().linedefs, linedefs_, linedefSize_ * i, raw,
       static_cast<std::size_t>(linedefSize_), "LINEDEFS", "linedef", i);
  if (doomFormat_) {
    // Bring the DOOM record to the HEXEN layout: the sidedefs move from 10
    // and 12 to 12 and 14.
    std::memcpy(raw + 14, raw + 12, 2);
    // This runs after the copy to 14; done first, it would overwrite the left sidedef at 12 before
    // that sidedef is moved.
    std::memcpy(raw + 12, raw + 10, 2);
  }
  LinedefRecord r;
  r.startVertex = ReadU16(raw);
  r.endVertex = ReadU16(raw + 2);
  r.flags = ReadU16(raw + 4);
  r.rightSidedef = ReadU16(raw + 12);
  r.leftSidedef = ReadU16(raw + 14);
  return r;
}

VertexRecord LevelReader::Vertex(std::uint16_t v) const {
  unsigned char raw[4];
  Read(wad_.lumps().vertexes, vertexes_, std::int64_t{kVertexSize} * v, raw, 4, "VERTEXES",
       "vertex", v);
  return VertexRecord{ReadI16(raw), ReadI16(raw + 2)};
}

std::int16_t LevelReader::SidedefSector(std::uint16_t s) const {
  unsigned char raw[2];
  // Only the sector field is read, at its offset inside the record.
  Read(wad_.lumps().sidedefs, sidedefs_, std::int64_t{kSidedefSize} * s + kSidedefSectorOffset, raw,
       2, "SIDEDEFS", "sidedef", s);
  return ReadI16(raw);
}

}  // namespace zyk::wad
