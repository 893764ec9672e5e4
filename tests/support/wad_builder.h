// Builds small WAD files in code for tests and fuzzing: levels from rooms, doors and lines.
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

// Sidedef or sector number meaning "none" (a one-sided linedef's left side).
inline constexpr int kNoSide = 0xFFFF;
// LINEDEFS flags: blocks everything; two-sided.
inline constexpr int kBlockingFlag = 1;
inline constexpr int kTwoSidedFlag = 4;

// A level's VERTEXES, LINEDEFS, SIDEDEFS and SECTORS lumps written record
// by record, linedefs in the DOOM layout (14 bytes) or the HEXEN one (16);
// `hexen` also makes WadBuilder mark the level as a HEXEN level.
// Numbers are written as given, so a test can name vertexes, sidedefs and
// sectors that do not exist, and the lumps can be changed afterwards.
struct RawLevel {
  explicit RawLevel(bool hexenLayout = false) : hexen(hexenLayout) {}

  // Each returns the number of the record it appended.
  int AddVertex(Point p);
  int AddSidedef(int sector);
  int AddLinedef(int from, int to, int flags, int right, int left = kNoSide);
  int AddSector(int floor = 0, int ceiling = 128);
  // Changes the sector number of an existing sidedef.
  void SetSidedefSector(int sidedef, int sector);

  int VertexCount() const { return static_cast<int>(vertexes.size()) / 4; }
  int SidedefCount() const { return static_cast<int>(sidedefs.size()) / 30; }
  int LinedefCount() const { return static_cast<int>(linedefs.size()) / (hexen ? 16 : 14); }
  int SectorCount() const { return static_cast<int>(sectors.size()) / 26; }

  bool hexen;
  Bytes vertexes;
  Bytes linedefs;
  Bytes sidedefs;
  Bytes sectors;
};

// A level made of sector polygons and free lines. Each polygon is listed
// clockwise (map y grows upwards), so its sector lies on the right of every
// edge. Where two polygons share an edge in opposite directions, one
// two-sided linedef joins them; every other edge becomes a one-sided wall.
// Edges must meet exactly: split them at shared vertices yourself.
// Linedefs come in this order: the polygon edges (sector by sector, edge by
// edge, a shared edge where it is first met), then the free lines as added.
class LevelBuilder {
 public:
  // Adds a sector with the given polygon (empty: a sector reached only by
  // free lines); returns its number.
  int AddSector(std::vector<Point> polygon, int floor = 0, int ceiling = 128);
  // An axis-aligned room from (x0, y0) to (x1, y1), listed clockwise from
  // (x0, y0), with extra points inserted on its edges (for openings to
  // neighbours).
  int AddRoom(int x0, int y0, int x1, int y1, std::vector<Point> extraEdgePoints = {},
              int floor = 0, int ceiling = 128);
  // Makes `sector` a shut door: its ceiling comes down to its floor.
  void CloseSector(int sector);
  // Marks a shared edge (a, b) as blocking: its linedef keeps both sidedefs
  // but loses the two-sided flag.
  void SetNotTwoSided(Point a, Point b) { notTwoSided_.push_back({a, b}); }
  // A free line from a to b with sector `right` on its right: one-sided and
  // blocking without `left`, else two-sided with `left` on its left. Sector
  // numbers are written as given, valid or not.
  void AddLine(Point a, Point b, int right, int left = kNoSide);
  // A one-sided line inside `sector` (a free-standing wall or pillar side).
  void AddInnerWall(int sector, Point a, Point b) { AddLine(a, b, sector); }
  // A two-sided line with the same sector on both sides.
  void AddSelfLine(int sector, Point a, Point b) { AddLine(a, b, sector, sector); }

  // The four lumps; `hexen` writes 16-byte linedefs.
  RawLevel Build(bool hexen = false) const;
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
  struct FreeLine {
    Point a;
    Point b;
    int right;
    int left;
  };
  std::vector<Sector> sectors_;
  std::vector<Edge> notTwoSided_;
  std::vector<FreeLine> lines_;
};

// A row of `n` square rooms of side `size` along x from (0, 0): room i is
// sector i and shares the line x = size (i + 1) with room i + 1. That line is
// linedef 3 i + 2, from (x, size) to (x, 0), room i on its right.
LevelBuilder RowOfRooms(int n, int size = 64);

// An L-shaped corridor of five rooms: 0 (the far end of the horizontal arm)
// and 1 in a row along x, the corner 2, then 3 and 4 (the far end of the
// vertical arm) up along y; 0 and 4 cannot see each other.
LevelBuilder LShapedCorridor();

// REJECT sizes for WadBuilder::AddLevel: one that fits the level's sectors
// ((n * n + 7) / 8 zero bytes), or no REJECT lump at all.
inline constexpr int kFittingReject = -1;
inline constexpr int kNoReject = -2;

// A WAD file assembled lump by lump; the directory goes at the end unless
// PutDirectoryFirst was called.
class WadBuilder {
 public:
  void AddLump(const std::string& name, Bytes data);
  // A level marker, then THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS,
  // SSECTORS, NODES, SECTORS, REJECT (`rejectSize` zero bytes), BLOCKMAP,
  // and for a HEXEN level (HEXEN linedefs) an empty BEHAVIOR.
  void AddLevel(const std::string& marker, const RawLevel& lumps, int rejectSize = kFittingReject);
  void AddLevel(const std::string& marker, const LevelBuilder& level,
                int rejectSize = kFittingReject, bool hexen = false);
  // Writes the directory right after the header, in front of the lumps.
  void PutDirectoryFirst() { directoryFirst_ = true; }
  Bytes Build(const std::string& ident = "PWAD") const;
  void Write(const std::string& path, const std::string& ident = "PWAD") const;

 private:
  std::vector<std::pair<std::string, Bytes>> lumps_;
  bool directoryFirst_ = false;
};

// A PWAD holding only `level` under `marker`, with a fitting REJECT.
Bytes OneLevelWad(const LevelBuilder& level, const std::string& marker = "MAP01");

// Reads a whole file.
Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& data);

// Little-endian 32-bit fields of a WAD image, for reading the header and
// directory and for damaging them on purpose.
std::int32_t GetI32(const Bytes& bytes, std::size_t at);
void SetI32(Bytes& bytes, std::size_t at, std::int32_t value);

// One lump of a WAD image: the first entry of that name after `marker`
// (or from the start when marker is empty); size -1 when there is none.
// `entry` is where its directory entry starts.
struct LumpView {
  std::int32_t pos = 0;
  std::int32_t size = -1;
  std::size_t entry = 0;
};
LumpView FindLump(const Bytes& wad, const std::string& name, const std::string& marker = "");

// The REJECT lump of a WAD image (the first after `marker`, or the first
// at all when marker is empty) of a level with `sectors` sectors as text:
// one row of '0'/'1' per viewing sector, rows separated by spaces.
std::string RejectRows(const Bytes& wad, int sectors, const std::string& marker = "");

}  // namespace zyk::test
