// Small WAD files built in code.
#include "support/wad_builder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace zyk::test {

void PutI16(Bytes& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutI32(Bytes& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

int LevelBuilder::AddSector(std::vector<Point> polygon, int floor, int ceiling) {
  sectors_.push_back({std::move(polygon), floor, ceiling});
  return static_cast<int>(sectors_.size()) - 1;
}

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
      const bool onEdge = (a.x == b.x && p.x == a.x && p.y > std::min(a.y, b.y) &&
                           p.y < std::max(a.y, b.y)) ||
                          (a.y == b.y && p.y == a.y && p.x > std::min(a.x, b.x) &&
                           p.x < std::max(a.x, b.x));
      if (onEdge) on.push_back(p);
    }
    // Order the points along the edge from a to b.
    auto key = [&](const Point& p) { return std::abs(p.x - a.x) + std::abs(p.y - a.y); };
    std::sort(on.begin(), on.end(), [&](const Point& l, const Point& r) { return key(l) < key(r); });
    for (const Point& p : on) polygon.push_back(p);
  }
  return AddSector(std::move(polygon), floor, ceiling);
}

LevelBuilder::Lumps LevelBuilder::Build(bool hexen) const {
  Lumps lumps;
  std::map<std::pair<int, int>, int> vertexIndex;
  auto vertex = [&](Point p) {
    const auto key = std::make_pair(p.x, p.y);
    auto it = vertexIndex.find(key);
    if (it != vertexIndex.end()) return it->second;
    const int index = static_cast<int>(vertexIndex.size());
    vertexIndex.emplace(key, index);
    PutI16(lumps.vertexes, p.x);
    PutI16(lumps.vertexes, p.y);
    return index;
  };
  int sidedefCount = 0;
  auto sidedef = [&](int sector) {
    for (int i = 0; i < 24; ++i) lumps.sidedefs.push_back(0);
    lumps.sidedefs.push_back('-');
    lumps.sidedefs.push_back(0);
    lumps.sidedefs.push_back(0);
    lumps.sidedefs.push_back(0);
    PutI16(lumps.sidedefs, sector);
    return sidedefCount++;
  };
  auto linedef = [&](int v1, int v2, int flags, int right, int left) {
    PutI16(lumps.linedefs, v1);
    PutI16(lumps.linedefs, v2);
    PutI16(lumps.linedefs, flags);
    if (hexen) {
      for (int i = 0; i < 6; ++i) lumps.linedefs.push_back(0);  // special + 5 args
    } else {
      PutI16(lumps.linedefs, 0);  // special
      PutI16(lumps.linedefs, 0);  // tag
    }
    PutI16(lumps.linedefs, right);
    PutI16(lumps.linedefs, left);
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
      linedef(v1, v2, 1, sidedef(edges[i].sector), 0xFFFF);
      continue;
    }
    edges[twin].used = true;
    bool blocking = false;
    for (const Edge& e : notTwoSided_) {
      if ((same(e.a, edges[i].a) && same(e.b, edges[i].b)) ||
          (same(e.a, edges[i].b) && same(e.b, edges[i].a))) {
        blocking = true;
      }
    }
    const int right = sidedef(edges[i].sector);
    const int left = sidedef(edges[twin].sector);
    linedef(v1, v2, blocking ? 1 : 4, right, left);
  }
  for (const SectorLine& w : innerWalls_) {
    linedef(vertex(w.a), vertex(w.b), 1, sidedef(w.sector), 0xFFFF);
  }
  for (const SectorLine& w : selfLines_) {
    linedef(vertex(w.a), vertex(w.b), 4, sidedef(w.sector), sidedef(w.sector));
  }
  for (const Sector& s : sectors_) {
    PutI16(lumps.sectors, s.floor);
    PutI16(lumps.sectors, s.ceiling);
    const char flat[8] = {'F', 'L', 'A', 'T', '1', 0, 0, 0};
    for (int k = 0; k < 2; ++k) lumps.sectors.insert(lumps.sectors.end(), flat, flat + 8);
    PutI16(lumps.sectors, 160);  // light
    PutI16(lumps.sectors, 0);    // special
    PutI16(lumps.sectors, 0);    // tag
  }
  return lumps;
}

void WadBuilder::AddLump(const std::string& name, Bytes data) {
  lumps_.emplace_back(name, std::move(data));
}

void WadBuilder::AddLevel(const std::string& marker, const LevelBuilder& level, int rejectSize,
                          bool hexen) {
  const LevelBuilder::Lumps lumps = level.Build(hexen);
  const int n = level.SectorCount();
  AddLump(marker, {});
  AddLump("THINGS", {});
  AddLump("LINEDEFS", lumps.linedefs);
  AddLump("SIDEDEFS", lumps.sidedefs);
  AddLump("VERTEXES", lumps.vertexes);
  AddLump("SEGS", {});
  AddLump("SSECTORS", {});
  AddLump("NODES", {});
  AddLump("SECTORS", lumps.sectors);
  if (rejectSize != -2) {
    const int size = rejectSize == -1 ? (n * n + 7) / 8 : rejectSize;
    AddLump("REJECT", Bytes(static_cast<std::size_t>(size), 0));
  }
  AddLump("BLOCKMAP", {});
}

Bytes WadBuilder::Build(const std::string& ident) const {
  Bytes out(ident.begin(), ident.end());
  out.resize(12, 0);
  Bytes directory;
  for (const auto& [name, data] : lumps_) {
    PutI32(directory, static_cast<std::int32_t>(out.size()));
    PutI32(directory, static_cast<std::int32_t>(data.size()));
    char padded[8] = {};
    std::memcpy(padded, name.data(), std::min<std::size_t>(8, name.size()));
    directory.insert(directory.end(), padded, padded + 8);
    out.insert(out.end(), data.begin(), data.end());
  }
  const auto dirOffset = static_cast<std::int32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  Bytes header;
  PutI32(header, static_cast<std::int32_t>(lumps_.size()));
  PutI32(header, dirOffset);
  std::copy(header.begin(), header.end(), out.begin() + 4);
  return out;
}

void WadBuilder::Write(const std::string& path, const std::string& ident) const {
  WriteFile(path, Build(ident));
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

LumpView FindLump(const Bytes& wad, const std::string& name, const std::string& marker) {
  auto i32 = [&](std::size_t at) {
    return static_cast<std::int32_t>(wad[at] | (wad[at + 1] << 8) | (wad[at + 2] << 16) |
                                     (static_cast<std::uint32_t>(wad[at + 3]) << 24));
  };
  const std::int32_t count = i32(4);
  const std::int32_t offset = i32(8);
  bool afterMarker = marker.empty();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(offset) + 16 * static_cast<std::size_t>(i);
    const std::string entryName(reinterpret_cast<const char*>(&wad[at + 8]),
                                strnlen(reinterpret_cast<const char*>(&wad[at + 8]), 8));
    if (!afterMarker) {
      afterMarker = entryName == marker;
      continue;
    }
    if (entryName == name) return {i32(at), i32(at + 4)};
  }
  return {};
}

std::string RejectRows(const Bytes& wad, int sectors) {
  const LumpView reject = FindLump(wad, "REJECT");
  std::string rows;
  for (int f = 0; f < sectors; ++f) {
    if (f != 0) rows += ' ';
    for (int t = 0; t < sectors; ++t) {
      const int k = f * sectors + t;
      rows += ((wad[static_cast<std::size_t>(reject.pos + k / 8)] >> (k % 8)) & 1) ? '1' : '0';
    }
  }
  return rows;
}

}  // namespace zyk::test
