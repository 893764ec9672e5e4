// A minimal read-only WAD reader for the benchmark and the checker.
#include "wad_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zyk::bench {

namespace {

// Little-endian 32-bit read: the bytes are combined unsigned, then reinterpreted as signed. E.g.
// bytes 10 00 00 00 give 16.
std::int32_t I32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (std::uint32_t{p[1]} << 8) |
                                   (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}
// Little-endian signed 16-bit read, e.g. FF FF gives -1; U16 reads the same bytes as 65535, which
// ReadLines takes as no side.
std::int16_t I16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Matches four-character names with E first and M third, or five-character names starting with
// MAP; these names start a level and end the one before it.
bool IsMarker(const std::string& n) {
  return (n.size() == 4 && n[0] == 'E' && n[2] == 'M') || (n.size() == 5 && n.rfind("MAP", 0) == 0);
}

}  // namespace

WadFile::WadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes_.size() < 12) throw std::runtime_error("not a WAD: " + path);
  // Header: lump count at byte 4 and directory offset at byte 8. Each directory entry takes 16
  // bytes: position, size and an 8-byte name.
  const std::int32_t count = I32(&bytes_[4]), offset = I32(&bytes_[8]);
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(offset) + 16 * static_cast<std::size_t>(i);
    if (at + 16 > bytes_.size()) throw std::runtime_error("directory beyond the file: " + path);
    // The ninth zero ends a name that fills all 8 bytes; shorter names end at their zero padding.
    char name[9] = {};
    std::memcpy(name, &bytes_[at + 8], 8);
    dir_.push_back({I32(&bytes_[at]), I32(&bytes_[at + 4]), std::string(name)});
  }
}

std::vector<std::string> WadFile::LevelNames() const {
  std::vector<std::string> names;
  for (const Entry& e : dir_) {
    if (IsMarker(e.name)) names.push_back(e.name);
  }
  return names;
}

LevelData WadFile::Level(const std::string& name) const {
  LevelData level;
  level.name = name;
  // The first directory entry with the name is the level taken.
  std::size_t i = 0;
  while (i < dir_.size() && dir_[i].name != name) ++i;
  if (i == dir_.size()) throw std::runtime_error("no level " + name);
  // The level's lumps are those after its marker and before the next marker.
  for (++i; i < dir_.size() && !IsMarker(dir_[i].name); ++i) {
    const Entry& e = dir_[i];
    std::vector<std::uint8_t>* target = nullptr;
    if (e.name == "VERTEXES") target = &level.vertexes;
    if (e.name == "LINEDEFS") target = &level.linedefs;
    if (e.name == "SIDEDEFS") target = &level.sidedefs;
    if (e.name == "SECTORS") target = &level.sectors;
    if (e.name == "REJECT") target = &level.reject;
    // BEHAVIOR selects the HEXEN linedef layout in ReadLines.
    if (e.name == "BEHAVIOR") level.hexen = true;
    // Only the first lump of each name is kept; a later lump of the same name before the next
    // marker is ignored.
    if (target != nullptr && target->empty()) {
      target->assign(bytes_.begin() + e.pos, bytes_.begin() + e.pos + e.size);
    }
  }
  return level;
}

std::vector<LevelLine> ReadLines(const LevelData& level) {
  // Linedef records are 14 bytes in DOOM and 16 in HEXEN; the right and left side numbers sit at
  // 10 and 12, or at 12 and 14.
  const std::size_t size = level.hexen ? 16 : 14;
  const std::size_t rightAt = level.hexen ? 12 : 10;
  auto sideSector = [&](std::uint16_t side) -> std::int32_t {
    // A sidedef takes 30 bytes, with its sector number at offset 28; 0xFFFF or a sidedef past the
    // lump gives -1.
    if (side == 0xFFFF || 30u * side + 30 > level.sidedefs.size()) return -1;
    return I16(&level.sidedefs[30u * side + 28]);
  };
  std::vector<LevelLine> lines;
  // A partial record at the end of LINEDEFS is ignored.
  for (std::size_t at = 0; at + size <= level.linedefs.size(); at += size) {
    const std::uint8_t* p = &level.linedefs[at];
    const std::uint16_t v1 = U16(p), v2 = U16(p + 2);
    // A vertex takes 4 bytes, x then y; a line whose vertex number points past VERTEXES is
    // skipped.
    if (4u * v1 + 4 > level.vertexes.size() || 4u * v2 + 4 > level.vertexes.size()) continue;
    LevelLine line{};
    line.x1 = I16(&level.vertexes[4u * v1]);
    line.y1 = I16(&level.vertexes[4u * v1 + 2]);
    line.x2 = I16(&level.vertexes[4u * v2]);
    line.y2 = I16(&level.vertexes[4u * v2 + 2]);
    line.flags = U16(p + 4);
    line.rightSector = sideSector(U16(p + rightAt));
    line.leftSector = sideSector(U16(p + rightAt + 2));
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zyk::bench
