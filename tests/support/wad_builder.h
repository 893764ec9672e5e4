// Builds small WAD files in code for tests: levels from sector polygons.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zyk::test {

using Bytes = std::vector<std::uint8_t>;

struct Point {
  int x;
  int y;
};

// A level made of sector polygons. Each polygon is listed clockwise (map y
// grows upwards), so its sector lies on the right of every edge. Where two
// polygons share an edge in opposite directions, one two-sided linedef joins
// them; every other edge becomes a one-sided wall. Edges must meet exactly:
// split them at shared vertices yourself.
class LevelBuilder {
 public:
  // Adds a sector with the given polygon; returns its number.
  int AddSector(std::vector<Point> polygon, int floor = 0, int ceiling = 128);
  // An axis-aligned room from (x0, y0) to (x1, y1), listed clockwise, with
  // extra points inserted on its edges (for openings to neighbours).
  int AddRoom(int x0, int y0, int x1, int y1, std::vector<Point> extraEdgePoints = {},
              int floor = 0, int ceiling = 128);
  // Marks a shared edge (a, b) as blocking: its linedef keeps both sidedefs
  // but loses the two-sided flag.
  void SetNotTwoSided(Point a, Point b) { notTwoSided_.push_back({a, b}); }
  // Adds a one-sided line inside `sector` from a to b (a free-standing wall
  // or pillar side), with the sector on its right.
  void AddInnerWall(int sector, Point a, Point b) { innerWalls_.push_back({sector, a, b}); }
  // Adds a line with the same sector on both sides.
  void AddSelfLine(int sector, Point a, Point b) { selfLines_.push_back({sector, a, b}); }

  struct Lumps {
    Bytes vertexes;
    Bytes linedefs;
    Bytes sidedefs;
    Bytes sectors;
  };
  // The four lumps; `hexen` writes 16-byte linedefs.
  Lumps Build(bool hexen = false) const;
  int SectorCount() const { return static_cast<int>(sectors_.size()); }

 private:
  struct Sector {
    std::vector<Point> polygon;
    int floor;
    int ceiling;
  };
  struct Edge {
    Point a;
    Point b;
  };
  struct SectorLine {
    int sector;
    Point a;
    Point b;
  };
  std::vector<Sector> sectors_;
  std::vector<Edge> notTwoSided_;
  std::vector<SectorLine> innerWalls_;
  std::vector<SectorLine> selfLines_;
};

// Little-endian record writers for hand-made lumps.
void PutI16(Bytes& out, int v);
void PutI32(Bytes& out, std::int32_t v);

// A WAD file assembled lump by lump; the directory goes at the end.
class WadBuilder {
 public:
  void AddLump(const std::string& name, Bytes data);
  // A level marker, then THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS,
  // SSECTORS, NODES, SECTORS, REJECT and BLOCKMAP. `rejectSize` -1 makes a
  // REJECT of (n * n + 7) / 8 zero bytes; -2 leaves REJECT out.
  void AddLevel(const std::string& marker, const LevelBuilder& level, int rejectSize = -1,
                bool hexen = false);
  Bytes Build(const std::string& ident = "PWAD") const;
  void Write(const std::string& path, const std::string& ident = "PWAD") const;

 private:
  std::vector<std::pair<std::string, Bytes>> lumps_;
};

// Reads a whole file.
Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& data);

// One lump of a WAD image: the first entry of that name after `marker`
// (or from the start when marker is empty). Fails the test when missing.
struct LumpView {
  std::int32_t pos = 0;
  std::int32_t size = -1;
};
LumpView FindLump(const Bytes& wad, const std::string& name, const std::string& marker = "");

// The REJECT lump of a WAD image with `sectors` sectors as text: one row of
// '0'/'1' per viewing sector, rows separated by spaces.
std::string RejectRows(const Bytes& wad, int sectors);

}  // namespace zyk::test
