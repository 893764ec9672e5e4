// Checks that a WAD's REJECT tables never reject a pair joined by a clear straight line.
//
// Usage: zyk_reject_check [--segments N] [--seed S] [--level NAME] WAD...
//        zyk_reject_check --list WAD   (prints the level names)
//        zyk_reject_check --pair A B --level NAME WAD   (points only in sectors A and B)
// For random pairs of points inside sectors of each level, when the segment
// between them crosses no blocking line (one-sided lines, and two-sided
// lines without the two-sided flag) and passes no closer than one unit to
// any blocking line's ends, the pair of their sectors must not be rejected,
// either way round. Prints per level the segments tried, the clear ones and
// the violations (with a witness each); exits 1 when any violation was found.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/sector_locator.h"
#include "wad_file.h"

namespace {

using zyk::bench::LevelLine;
using zyk::model::FinePoint;
using zyk::model::kFineScale;
using zyk::model::SectorLocator;

struct Segment {
  FinePoint a, b;
};

// Twice the signed area of triangle pqr: positive when r lies left of the directed line p to q,
// negative when right, zero when collinear. E.g. p=(0,0), q=(2,0), r=(0,1) gives 2*1 - 0*0 = 2.
std::int64_t Orient(FinePoint p, FinePoint q, FinePoint r) {
  return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}
// Gives -1, 0 or 1, so products of two signs below stay small and keep only the side information.
int Sign(std::int64_t v) { return (v > 0) - (v < 0); }

// True when the closed segments ab and cd share a point.
bool SegmentsMeet(FinePoint a, FinePoint b, FinePoint c, FinePoint d) {
  // o1 and o2 tell on which side of line ab the ends c and d lie; o3 and o4 tell the same for a
  // and b against line cd.
  const int o1 = Sign(Orient(a, b, c)), o2 = Sign(Orient(a, b, d));
  const int o3 = Sign(Orient(c, d, a)), o4 = Sign(Orient(c, d, b));
  // When c and d both lie on ab's line, the sign test below passes even for disjoint pieces of
  // that line, so the bounding boxes must decide instead.
  if (o1 == 0 && o2 == 0) {  // collinear: overlap of the bounding boxes decides
    return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) <=
               std::min(std::max(a.x, b.x), std::max(c.x, d.x)) &&
           std::max(std::min(a.y, b.y), std::min(c.y, d.y)) <=
               std::min(std::max(a.y, b.y), std::max(c.y, d.y));
  }
  // Each segment's ends must lie on opposite sides of the other's line or on it, so touching at an
  // end counts as meeting. E.g. a=(0,0), b=(2,0), c=(1,-1), d=(1,1): o1=-1, o2=1, o3=1, o4=-1,
  // both products -1, so they meet.
  return o1 * o2 <= 0 && o3 * o4 <= 0;
}

// True when e lies closer than one map unit to the segment ab.
bool NearSegment(FinePoint a, FinePoint b, FinePoint e) {
  // cross squared is compared with one times len2, a fourth power of fine coordinate differences,
  // so the products are kept in 128 bits.
  const __int128 abx = b.x - a.x, aby = b.y - a.y, aex = e.x - a.x, aey = e.y - a.y;
  const __int128 len2 = abx * abx + aby * aby;
  const __int128 dot = aex * abx + aey * aby;
  const __int128 one = static_cast<__int128>(kFineScale) * kFineScale;
  // When e projects before a, or ab is a single point, a is the nearest point; squared distances
  // are compared with kFineScale squared, one map unit in fine units, so no square root is needed.
  if (dot <= 0 || len2 == 0) return aex * aex + aey * aey < one;
  // When e projects beyond b, b is the nearest point.
  if (dot >= len2) {
    const __int128 bex = e.x - b.x, bey = e.y - b.y;
    return bex * bex + bey * bey < one;
  }
  // Inside the span the distance is |cross|/sqrt(len2), so squaring gives cross² < one*len2 with
  // no division. E.g. with kFineScale s, a=(0,0), b=(10s,0), e=(5s,s/2): cross=5s², 25s⁴ < 100s⁴,
  // so e is near.
  const __int128 cross = abx * aey - aby * aex;
  return cross * cross < one * len2;
}

// Pair (from, to) is bit k = from*n + to, taken from byte k>>3 at bit k&7, least significant bit
// first; a set bit means rejected. E.g. n=10, from 2, to 3: k=23, byte 2, bit 7. The caller must
// have checked that the lump holds n*n bits.
bool Rejected(const std::vector<std::uint8_t>& reject, std::int32_t n, std::int32_t from,
              std::int32_t to) {
  const std::int64_t k = static_cast<std::int64_t>(from) * n + to;
  return (reject[static_cast<std::size_t>(k >> 3)] >> (k & 7)) & 1;
}

// Summed over every checked level of every WAD; the violations total decides the exit code.
struct Totals {
  long levels = 0, segments = 0, clear = 0, violations = 0;
};

// With a focus pair, the points are drawn only inside those two sectors.
struct Focus {
  // -1 leaves that end unrestricted; --pair sets both ends.
  std::int32_t a = -1, b = -1;
};

// Draws up to `segments` point pairs, finds their sectors, and counts the pairs that no blocking
// line separates and whose sectors are still rejected. rng is passed in so main can reseed it for
// each level.
void CheckLevel(const zyk::bench::LevelData& level, long segments, std::mt19937_64& rng,
                Totals& totals, Focus focus) {
  const std::int32_t n = zyk::bench::SectorCount(level);
  // The table needs n*n bits rounded up to bytes, e.g. n=10 gives 100 bits and (100+7)/8 = 13
  // bytes. A skipped level is not counted in totals.levels.
  if (n == 0 || level.reject.size() < (static_cast<std::size_t>(n) * n + 7) / 8) {
    std::printf("%-6s skipped: REJECT missing or short\n", level.name.c_str());
    return;
  }
  const std::vector<LevelLine> lines = zyk::bench::ReadLines(level);
  SectorLocator locator;
  std::vector<std::pair<FinePoint, FinePoint>> blocking;
  std::vector<FinePoint> blockingEnds;
  std::int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (const LevelLine& l : lines) {
    const zyk::model::MapPoint p1{l.x1, l.y1}, p2{l.x2, l.y2};
    // Side sector numbers outside 0..n-1, including -1 for no side, are left out of the locator.
    const bool rightOk = l.rightSector >= 0 && l.rightSector < n;
    const bool leftOk = l.leftSector >= 0 && l.leftSector < n;
    // The left side is given with its ends swapped, so its sector is on the same hand of the edge
    // as a right side's sector is.
    if (rightOk) locator.Add(p1, p2, l.rightSector);
    if (leftOk) locator.Add(p2, p1, l.leftSector);
    const FinePoint f1{l.x1 * kFineScale, l.y1 * kFineScale},
        f2{l.x2 * kFineScale, l.y2 * kFineScale};
    // Flag bit 4 is the two-sided flag. A line lets sight through only when it has both sides and
    // the flag; every other line blocks.
    const bool twoSided = l.rightSector >= 0 && l.leftSector >= 0 && (l.flags & 4) != 0;
    if (!twoSided) {
      blocking.push_back({f1, f2});
      // The ends are kept separately so that a segment passing within one unit of a wall's tip
      // counts as blocked, as too close to decide.
      blockingEnds.push_back(f1);
      blockingEnds.push_back(f2);
    }
    // Box of all lines in fine units, bounding the uniform draws when no focus sector is given.
    minX = std::min({minX, f1.x, f2.x});
    maxX = std::max({maxX, f1.x, f2.x});
    minY = std::min({minY, f1.y, f2.y});
    maxY = std::max({maxY, f1.y, f2.y});
  }
  // Bounding boxes of the focus sectors' lines.
  std::int64_t box[2][4] = {{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN},
                            {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN}};
  // The boxes fill only for a focus sector; with no focus they keep their INT64 sentinels, and
  // inBox is never called for that end.
  for (const LevelLine& l : lines) {
    for (int i = 0; i < 2; ++i) {
      const std::int32_t s = i == 0 ? focus.a : focus.b;
      if (s < 0 || (l.rightSector != s && l.leftSector != s)) continue;
      box[i][0] = std::min<std::int64_t>({box[i][0], l.x1 * kFineScale, l.x2 * kFineScale});
      box[i][1] = std::min<std::int64_t>({box[i][1], l.y1 * kFineScale, l.y2 * kFineScale});
      box[i][2] = std::max<std::int64_t>({box[i][2], l.x1 * kFineScale, l.x2 * kFineScale});
      box[i][3] = std::max<std::int64_t>({box[i][3], l.y1 * kFineScale, l.y2 * kFineScale});
    }
  }
  auto inBox = [&](int i) {
    return FinePoint{std::uniform_int_distribution<std::int64_t>(box[i][0], box[i][2])(rng),
                     std::uniform_int_distribution<std::int64_t>(box[i][1], box[i][3])(rng)};
  };
  // Ends are drawn anywhere in the map's box; near offsets each axis by up to 1024 units.
  std::uniform_int_distribution<std::int64_t> ux(minX, maxX), uy(minY, maxY);
  std::uniform_int_distribution<std::int64_t> near(-1024 * kFineScale, 1024 * kFineScale);
  long tried = 0, clear = 0, violations = 0;
  for (long i = 0; i < segments; ++i) {
    std::int32_t sa = -1, sb = -1;
    FinePoint a{}, b{};
    bool found = false;
    // Redraws up to 200 times until the point falls inside some sector, and inside the focus
    // sector when one is given.
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
      a = focus.a >= 0 ? inBox(0) : FinePoint{ux(rng), uy(rng)};
      // Every vertex has a fine y that is a multiple of kFineScale, so this keeps a drawn point
      // off the y of every vertex.
      if (a.y % kFineScale == 0) a.y += 1;
      sa = locator.Locate(a);
      found = sa >= 0 && (focus.a < 0 || sa == focus.a);
    }
    // Failing to place a first point ends the level's loop, not just this segment.
    if (!found) break;
    found = false;
    // Odd segments draw b within 1024 units of a and even ones anywhere, mixing short and long
    // segments; a focus sector for b overrides both.
    const bool local = (i & 1) != 0;
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
      b = focus.b >= 0 ? inBox(1)
          : local      ? FinePoint{a.x + near(rng), a.y + near(rng)}
                       : FinePoint{ux(rng), uy(rng)};
      if (b.y % kFineScale == 0) b.y += 1;
      sb = locator.Locate(b);
      found = sb >= 0 && (focus.b < 0 || sb == focus.b);
    }
    // Failing to place b skips only this segment, which is then not counted as tried.
    if (!found) continue;
    ++tried;
    bool blocked = false;
    // Touching a blocking line counts as crossing it, since SegmentsMeet includes shared points.
    for (const auto& [c, d] : blocking) {
      if (SegmentsMeet(a, b, c, d)) {
        blocked = true;
        break;
      }
    }
    if (!blocked) {
      for (const FinePoint& e : blockingEnds) {
        if (NearSegment(a, b, e)) {
          blocked = true;
          break;
        }
      }
    }
    // A blocked segment proves nothing about sight, so it neither passes nor fails.
    if (blocked) continue;
    ++clear;
    // A clear segment shows sight both ways, so each direction is checked on its own and can add a
    // violation.
    for (int way = 0; way < 2; ++way) {
      const std::int32_t from = way == 0 ? sa : sb, to = way == 0 ? sb : sa;
      if (!Rejected(level.reject, n, from, to)) continue;
      ++violations;
      // Only the first five violations of a level are printed, though all are counted. The witness
      // runs from the viewing point to the seen one, in map units with fractions.
      if (violations <= 5) {
        const FinePoint& p = way == 0 ? a : b;
        const FinePoint& q = way == 0 ? b : a;
        std::printf("  violation: %d -> %d rejected; witness (%.3f, %.3f) to (%.3f, %.3f)\n", from,
                    to, static_cast<double>(p.x) / kFineScale,
                    static_cast<double>(p.y) / kFineScale, static_cast<double>(q.x) / kFineScale,
                    static_cast<double>(q.y) / kFineScale);
      }
    }
  }
  std::printf("%-6s sectors %5d  segments %7ld  clear %7ld  violations %ld\n", level.name.c_str(),
              n, tried, clear, violations);
  std::fflush(stdout);
  ++totals.levels;
  totals.segments += tried;
  totals.clear += clear;
  totals.violations += violations;
}

}  // namespace

// Any argument that is not a known option is taken as a WAD path, and so is an option that lacks
// the values it needs.
int main(int argc, char** argv) {
  long segments = 20000;
  std::uint64_t seed = 1;
  std::string onlyLevel;
  std::vector<std::string> wads;
  bool listOnly = false;
  Focus focus;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0) {
      listOnly = true;
    } else if (std::strcmp(argv[i], "--pair") == 0 && i + 2 < argc) {
      // atoi turns non-numeric text into 0, which is a real sector number.
      focus.a = std::atoi(argv[++i]);
      focus.b = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--segments") == 0 && i + 1 < argc) {
      segments = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      onlyLevel = argv[++i];
    } else {
      wads.push_back(argv[i]);
    }
  }
  if (wads.empty()) {
    std::fprintf(
        stderr,
        "usage: zyk_reject_check [--list] [--segments N] [--seed S] [--level NAME] WAD...\n");
    // Exit 2 is used for usage and read errors; exit 1 means violations were found.
    return 2;
  }
  Totals totals;
  try {
    for (const std::string& path : wads) {
      zyk::bench::WadFile file(path);
      if (listOnly) {
        for (const std::string& name : file.LevelNames()) std::printf("%s\n", name.c_str());
        continue;
      }
      std::printf("%s\n", path.c_str());
      for (const std::string& name : file.LevelNames()) {
        if (!onlyLevel.empty() && name != onlyLevel) continue;
        // The generator is reseeded for each level, so a level's draws do not depend on the levels
        // checked before it or on --level.
        std::mt19937_64 rng(seed);
        CheckLevel(file.Level(name), segments, rng, totals, focus);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 2;
  }
  // --list prints no totals and exits with 0.
  if (listOnly) return 0;
  std::printf("total: levels %ld  segments %ld  clear %ld  violations %ld\n", totals.levels,
              totals.segments, totals.clear, totals.violations);
  return totals.violations == 0 ? 0 : 1;
}
