// Small WAD files built in code: level records, levels from rooms and lines, WAD images.
#include "support/wad_builder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace zyk::test {

namespace {

// Writes the low 16 bits little-endian, so -1 becomes FF FF and 160 becomes A0 00.
void PutI16(Bytes& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutI32(Bytes& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

}  // namespace

// A vertex record is 4 bytes, x then y; the returned index is the record count less one.
int RawLevel::AddVertex(Point p) {
  PutI16(vertexes, p.x);
  PutI16(vertexes, p.y);
  return VertexCount() - 1;
}

// Each sidedef record is 30 bytes, which SetSidedefSector relies on when it writes at
// 30*sidedef+28.
int RawLevel::AddSidedef(int sector) {
  // Offsets and textures (middle texture "-"), then the sector number at 28.
  sidedefs.resize(sidedefs.size() + 24, 0);
  const std::uint8_t middle[4] = {'-', 0, 0, 0};
  sidedefs.insert(sidedefs.end(), middle, middle + 4);
  PutI16(sidedefs, sector);
  return SidedefCount() - 1;
}

// A Doom linedef is 14 bytes (vertices, flags, special, tag, sides); a HEXEN one is 16, with a
// special byte and five argument bytes in place of special and tag.
int RawLevel::AddLinedef(int from, int to, int flags, int right, int left) {
  PutI16(linedefs, from);
  PutI16(linedefs, to);
  PutI16(linedefs, flags);
  if (hexen) {
    linedefs.resize(linedefs.size() + 6, 0);  // special + 5 arguments
  } else {
    PutI16(linedefs, 0);  // special
    PutI16(linedefs, 0);  // tag
  }
  PutI16(linedefs, right);
  PutI16(linedefs, left);
  return LinedefCount() - 1;
}

// A sector record is 26 bytes: floor, ceiling, two 8-byte flat names, light, special and tag.
int RawLevel::AddSector(int floor, int ceiling) {
  PutI16(sectors, floor);
  PutI16(sectors, ceiling);
  const char flat[8] = {'F', 'L', 'A', 'T', '1', 0, 0, 0};
  for (int k = 0; k < 2; ++k) sectors.insert(sectors.end(), flat, flat + 8);
  PutI16(sectors, 160);  // light
  PutI16(sectors, 0);    // special
  PutI16(sectors, 0);    // tag
  return SectorCount() - 1;
}

// The sidedef must already exist, since std::copy overwrites two bytes inside the vector.
void RawLevel::SetSidedefSector(int sidedef, int sector) {
  Bytes field;
  PutI16(field, sector);
  std::copy(field.begin(), field.end(), sidedefs.begin() + 30 * sidedef + 28);
}

int LevelBuilder::AddSector(std::vector<Point> polygon, int floor, int ceiling) {
  sectors_.push_back({std::move(polygon), floor, ceiling});
  return static_cast<int>(sectors_.size()) - 1;
}

void LevelBuilder::CloseSector(int sector) {
  Sector& s = sectors_.at(static_cast<std::size_t>(sector));
  // A ceiling equal to the floor gives the sector no height.
  s.ceiling = s.floor;
}

void LevelBuilder::AddLine(Point a, Point b, int right, int left) {
  lines_.push_back({a, b, right, left});
}

// Extra points strictly inside an edge are inserted in order along it; corner points and points
// off the edges are ignored. AddRoom(0,0,100,50,{{0,20}}) gives
// (0,0),(0,20),(0,50),(100,50),(100,0).
int LevelBuilder::AddRoom(int x0, int y0, int x1, int y1, std::vector<Point> extra, int floor,
                          int ceiling) {
  // Clockwise with y up: (x0,y0) -> (x0,y1) -> (x1,y1) -> (x1,y0).
  const Point corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  std::vector<Point> polygon;
  for (int i = 0; i < 4; ++i) {
    const Point a = corners[i];
    const Point b = corners[(i + 1) % 4];
    polygon.push_back(a);
    std::vector<Point> on;
    for (const Point& p : extra) {
      const bool onEdge =
          (a.x == b.x && p.x == a.x && p.y > std::min(a.y, b.y) && p.y < std::max(a.y, b.y)) ||
          (a.y == b.y && p.y == a.y && p.x > std::min(a.x, b.x) && p.x < std::max(a.x, b.x));
      if (onEdge) on.push_back(p);
    }
    // Order the points along the edge from a to b.
    auto key = [&](const Point& p) { return std::abs(p.x - a.x) + std::abs(p.y - a.y); };
    std::sort(on.begin(), on.end(),
              [&](const Point& l, const Point& r) { return key(l) < key(r); });
    for (const Point& p : on) polygon.push_back(p);
  }
  return AddSector(std::move(polygon), floor, ceiling);
}

RawLevel LevelBuilder::Build(bool hexen) const {
  RawLevel lumps(hexen);
  // Vertices are shared by coordinates: the map stores the index a point got when first seen,
  // which is the vertex count just before adding it.
  std::map<std::pair<int, int>, int> vertexIndex;
  auto vertex = [&](Point p) {
    const auto [it, added] = vertexIndex.emplace(std::make_pair(p.x, p.y), lumps.VertexCount());
    if (added) lumps.AddVertex(p);
    return it->second;
  };
  auto same = [](Point a, Point b) { return a.x == b.x && a.y == b.y; };

  struct DirEdge {
    int sector;
    Point a;
    Point b;
    bool used = false;
  };
  std::vector<DirEdge> edges;
  for (int s = 0; s < static_cast<int>(sectors_.size()); ++s) {
    const auto& poly = sectors_[s].polygon;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      edges.push_back({s, poly[i], poly[(i + 1) % poly.size()]});
    }
  }
  // Each unused edge pairs with the first later unused edge running the opposite way; a pair
  // becomes one two-sided linedef with its right side on the first edge's sector. Room 0 of
  // RowOfRooms(2,100) has edge (100,100)->(100,0), room 1 has (100,0)->(100,100), so they pair;
  // edges without such an exact reverse become one-sided blocking lines.
  for (std::size_t i = 0; i < edges.size(); ++i) {
    if (edges[i].used) continue;
    edges[i].used = true;
    int twin = -1;
    for (std::size_t j = i + 1; j < edges.size(); ++j) {
      if (!edges[j].used && same(edges[j].a, edges[i].b) && same(edges[j].b, edges[i].a)) {
        twin = static_cast<int>(j);
        break;
      }
    }
    const int v1 = vertex(edges[i].a);
    const int v2 = vertex(edges[i].b);
    if (twin < 0) {
      lumps.AddLinedef(v1, v2, kBlockingFlag, lumps.AddSidedef(edges[i].sector));
      continue;
    }
    edges[twin].used = true;
    bool blocking = false;
    // A notTwoSided_ edge matches in either direction and makes the pair blocking while keeping
    // both sidedefs.
    for (const Edge& e : notTwoSided_) {
      if ((same(e.a, edges[i].a) && same(e.b, edges[i].b)) ||
          (same(e.a, edges[i].b) && same(e.b, edges[i].a))) {
        blocking = true;
      }
    }
    const int right = lumps.AddSidedef(edges[i].sector);
    const int left = lumps.AddSidedef(edges[twin].sector);
    lumps.AddLinedef(v1, v2, blocking ? kBlockingFlag : kTwoSidedFlag, right, left);
  }
  // Free lines come after all polygon edges, so their linedefs and sidedefs are numbered after
  // those; their sector numbers are used as given.
  for (const FreeLine& l : lines_) {
    const int v1 = vertex(l.a);
    const int v2 = vertex(l.b);
    const int right = lumps.AddSidedef(l.right);
    if (l.left == kNoSide) {
      lumps.AddLinedef(v1, v2, kBlockingFlag, right);
    } else {
      lumps.AddLinedef(v1, v2, kTwoSidedFlag, right, lumps.AddSidedef(l.left));
    }
  }
  // Sectors are written in the order added, so the numbers AddSector returned are the ones the
  // sidedefs carry.
  for (const Sector& s : sectors_) lumps.AddSector(s.floor, s.ceiling);
  return lumps;
}

// Rooms of side `size` placed along x, each sharing a wall with the next: n rooms give n sectors
// and 3n+1 linedefs, n-1 of them two-sided.
LevelBuilder RowOfRooms(int n, int size) {
  LevelBuilder level;
  for (int i = 0; i < n; ++i) level.AddRoom(i * size, 0, i * size + size, size);
  return level;
}

// Three rooms along x, then two stacked upward from the third; each neighbouring pair shares an
// exact wall, giving 4 two-sided lines.
LevelBuilder LShapedCorridor() {
  LevelBuilder level;
  level.AddRoom(0, 0, 100, 50);
  level.AddRoom(100, 0, 200, 50);
  level.AddRoom(200, 0, 250, 50);
  level.AddRoom(200, 50, 250, 150);
  level.AddRoom(200, 150, 250, 250);
  return level;
}

void WadBuilder::AddLump(const std::string& name, Bytes data) {
  lumps_.emplace_back(name, std::move(data));
}

void WadBuilder::AddLevel(const std::string& marker, const RawLevel& lumps, int rejectSize) {
  const int n = lumps.SectorCount();
  AddLump(marker, {});
  AddLump("THINGS", {});
  AddLump("LINEDEFS", lumps.linedefs);
  AddLump("SIDEDEFS", lumps.sidedefs);
  AddLump("VERTEXES", lumps.vertexes);
  AddLump("SEGS", {});
  AddLump("SSECTORS", {});
  AddLump("NODES", {});
  AddLump("SECTORS", lumps.sectors);
  // kNoReject leaves REJECT out, kFittingReject gives one bit per sector pair rounded up to bytes
  // (5 sectors: 25 bits, 4 bytes), and any other value is taken as the byte count.
  if (rejectSize != kNoReject) {
    const int size = rejectSize == kFittingReject ? (n * n + 7) / 8 : rejectSize;
    AddLump("REJECT", Bytes(static_cast<std::size_t>(size), 0));
  }
  AddLump("BLOCKMAP", {});
  // What makes a level a HEXEN level: its compiled scripts.
  if (lumps.hexen) AddLump("BEHAVIOR", {});
}

void WadBuilder::AddLevel(const std::string& marker, const LevelBuilder& level, int rejectSize,
                          bool hexen) {
  AddLevel(marker, level.Build(hexen), rejectSize);
}

Bytes WadBuilder::Build(const std::string& ident) const {
  // The header is 12 bytes: ident, lump count, directory offset; each directory entry is 16 bytes
  // of offset, size and name. With 2 lumps of 3 and 5 bytes and data first, the offsets are 12 and
  // 15 and the directory starts at 20.
  const auto dirSize = static_cast<std::int32_t>(16 * lumps_.size());
  Bytes out(ident.begin(), ident.end());
  out.resize(12, 0);
  SetI32(out, 4, static_cast<std::int32_t>(lumps_.size()));
  Bytes directory;
  Bytes data;
  const std::int32_t dataStart = directoryFirst_ ? 12 + dirSize : 12;
  for (const auto& [name, lump] : lumps_) {
    PutI32(directory, dataStart + static_cast<std::int32_t>(data.size()));
    PutI32(directory, static_cast<std::int32_t>(lump.size()));
    char padded[8] = {};
    // Names are cut to 8 bytes and padded with zeros.
    std::memcpy(padded, name.data(), std::min<std::size_t>(8, name.size()));
    directory.insert(directory.end(), padded, padded + 8);
    data.insert(data.end(), lump.begin(), lump.end());
  }
  SetI32(out, 8, directoryFirst_ ? 12 : 12 + static_cast<std::int32_t>(data.size()));
  const Bytes& first = directoryFirst_ ? directory : data;
  const Bytes& second = directoryFirst_ ? data : directory;
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

void WadBuilder::Write(const std::string& path, const std::string& ident) const {
  WriteFile(path, Build(ident));
}

Bytes OneLevelWad(const LevelBuilder& level, const std::string& marker) {
  WadBuilder wad;
  wad.AddLevel(marker, level);
  return wad.Build();
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

std::int32_t GetI32(const Bytes& bytes, std::size_t at) {
  // The top byte is widened to unsigned before the shift so shifting into bit 31 does not overflow
  // int.
  return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

void SetI32(Bytes& bytes, std::size_t at, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

LumpView FindLump(const Bytes& wad, const std::string& name, const std::string& marker) {
  const std::int32_t count = GetI32(wad, 4);
  const std::int32_t offset = GetI32(wad, 8);
  // With a marker, only entries after the first entry of that name are searched; an empty marker
  // searches from the start.
  bool afterMarker = marker.empty();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(offset) + 16 * static_cast<std::size_t>(i);
    const std::string entryName(reinterpret_cast<const char*>(&wad[at + 8]),
                                strnlen(reinterpret_cast<const char*>(&wad[at + 8]), 8));
    if (!afterMarker) {
      afterMarker = entryName == marker;
      continue;
    }
    // The result holds the lump's offset and size and where its directory entry starts; a name not
    // found gives a default LumpView.
    if (entryName == name) return {GetI32(wad, at), GetI32(wad, at + 4), at};
  }
  return {};
}

std::string RejectRows(const Bytes& wad, int sectors, const std::string& marker) {
  const LumpView reject = FindLump(wad, "REJECT", marker);
  std::string rows;
  for (int f = 0; f < sectors; ++f) {
    if (f != 0) rows += ' ';
    for (int t = 0; t < sectors; ++t) {
      // Bit k = f*n+t is in byte k/8, low bit first: with 3 sectors, pair (1,2) is bit 5 of byte
      // 0. Rows are separated by spaces, as in "010 000 001".
      const int k = f * sectors + t;
      rows += ((wad[static_cast<std::size_t>(reject.pos + k / 8)] >> (k % 8)) & 1) ? '1' : '0';
    }
  }
  return rows;
}

}  // namespace zyk::test
