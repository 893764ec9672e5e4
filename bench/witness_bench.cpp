// Times witness finding against the -PERFECT sweep of one level, with every pair the sweep sees as
// a candidate.
//
// Usage: zyk_witness_bench WAD LEVEL [--segments N]
//   Sweeps the level as a -PERFECT run does on one thread (timed), then once
//   more tracing every sector to collect, per pair, what the search knew when
//   it first showed sight reaching it (not timed: the trace turns pruning
//   off). A table of all ones would reject every pair the sweep finds
//   visible, so each of those with evidence is a candidate: finding their
//   witnesses is timed. Then N random segments of the map are verified.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/compaction.h"
#include "model/fine_geometry.h"
#include "model/map_lines.h"
#include "model/model_builder.h"
#include "model/reject_matrix.h"
#include "platform/console.h"
#include "reject/witness.h"
#include "sight/sweep.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

namespace {

using namespace zyk;

// Processor time of the process in seconds: the timed parts run on one
// thread, and a shared machine's load does not stretch it as it does wall time.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
// Processor seconds elapsed since a value returned by CpuSeconds.
double Since(double start) { return CpuSeconds() - start; }

// Collects per pair the evidence of the first time a traced sweep showed sight reaching it.
class EvidenceRecorder final : public sight::SweepObserver {
 public:
  // Maps each portal, keyed by its two end points in order, to the sector the LineNode names, so
  // later callbacks can turn a line into a sector number.
  explicit EvidenceRecorder(const model::SectorTable& sectors) {
    for (std::int32_t s = 0; s < sectors.Count(); ++s) {
      for (const model::LineNode* n = sectors[s].portals; n != nullptr; n = n->next) {
        across_[Key(n->p1, n->p2)] = n->sector;
      }
    }
  }
  // Returning true asks the sweep to trace every sector.
  bool TracesSector(std::int32_t) override { return true; }
  // A sector always sees itself: its evidence has from = to and path length 1.
  void SectorStarted(std::int32_t sector) override {
    from_ = sector;
    reject::SightEvidence e;
    e.from = e.to = sector;
    e.pathLength = 1;
    Keep(e);
  }
  // The sector across the source portal gets length-2 evidence. source_ keeps it as the base that
  // candidates copy until the next source line.
  void SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) override {
    source_.from = sector;
    source_.to = across_[Key(p1, p2)];
    source_.pathLength = 2;
    source_.sourceP1 = p1;
    source_.sourceP2 = p2;
    Keep(source_);
  }
  // Copies the current source's evidence, then adds the window's four bounds and the points k and
  // m of the line that leads to e.to, giving length 3.
  void TraceCandidate(const sight::ViewNode* left, const sight::ViewNode* right,
                      const sight::Window& w, model::MapPoint, model::MapPoint) override {
    reject::SightEvidence e = source_;
    e.to = across_[Key(left->point, right->point)];
    e.pathLength = 3;
    e.nearLeft = w.nearLeft;
    e.nearRight = w.nearRight;
    e.farLeft = w.farLeft;
    e.farRight = w.farRight;
    e.k = left->point;
    e.m = right->point;
    Keep(e);
  }

  // Keyed by from in the high 32 bits and to in the low 32 bits; read by main to find witnesses.
  std::map<std::uint64_t, reject::SightEvidence> evidence;

 private:
  // Packs the low 16 bits of each coordinate, p first, so the line's direction changes the key.
  // E.g. p=(1,2), q=(3,4) gives 0x0001000200030004.
  static std::uint64_t Key(model::MapPoint p, model::MapPoint q) {
    return (std::uint64_t{static_cast<std::uint16_t>(p.x)} << 48) |
           (std::uint64_t{static_cast<std::uint16_t>(p.y)} << 32) |
           (std::uint64_t{static_cast<std::uint16_t>(q.x)} << 16) | static_cast<std::uint16_t>(q.y);
  }
  // emplace leaves an existing entry untouched, so each pair keeps the first evidence recorded for
  // it.
  void Keep(const reject::SightEvidence& e) {
    evidence.emplace((static_cast<std::uint64_t>(e.from) << 32) | static_cast<std::uint32_t>(e.to),
                     e);
  }
  std::map<std::uint64_t, std::int32_t> across_;
  std::int32_t from_ = -1;
  reject::SightEvidence source_;
};

struct Level {
  std::unique_ptr<model::SectorTable> sectors;
  std::vector<model::MapLine> lines;
};

// Reads the level as DOOM format; line lists are compacted with default options after the linedefs
// are read, and both sweeps below use the result.
Level Load(const std::string& path, const std::string& levelName) {
  std::string ignored;
  platform::Console console(&ignored);
  wad::InputWad wad(console, path, false);
  wad::LumpName name = wad::MakeLumpName(levelName);
  wad.FindLevelMarker(name);
  wad.LocateLevelLumps(name);
  wad::LevelReader reader(wad, name, true);
  Level level;
  level.sectors = model::BuildSectorTable(reader, console);
  model::ReadLinedefs(*level.sectors, reader, console);
  level.lines = model::ReadMapLines(reader);
  model::CompactLineLists(*level.sectors);
  return level;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zyk_witness_bench WAD LEVEL [--segments N]\n");
    return 2;
  }
  long segments = 1000000;
  if (argc >= 5 && std::strcmp(argv[3], "--segments") == 0) segments = std::atol(argv[4]);
  const Level level = Load(argv[1], argv[2]);
  const std::int32_t n = level.sectors->Count();
  model::RejectMatrix matrix(n);
  sight::SweepSetup setup(*level.sectors);
  sight::SweepObserver none;
  const StopFlag stop;
  // Only this first sweep, with no observer, is timed as the sweep.
  double start = CpuSeconds();
  sight::RunSweep(setup, matrix, none, stop);
  const double sweepSeconds = Since(start);

  model::RejectMatrix traced(n);
  sight::SweepSetup tracedSetup(*level.sectors);
  tracedSetup.knowledgeBytes = 0;
  EvidenceRecorder recorder(*level.sectors);
  sight::RunSweep(tracedSetup, traced, recorder, stop);

  start = CpuSeconds();
  // The finder is built from the map lines and the sector count and is timed apart from the
  // finding.
  const reject::WitnessFinder finder(level.lines, n);
  const double buildSeconds = Since(start);
  long byLength[4] = {}, foundByLength[4] = {};
  start = CpuSeconds();
  for (const auto& [key, e] : recorder.evidence) {
    // Lengths above 3 are counted as 3; index 0 stays unused.
    const int length = e.pathLength > 3 ? 3 : e.pathLength;
    ++byLength[length];
    if (finder.Find(e)) ++foundByLength[length];
  }
  const double findSeconds = Since(start);
  const long candidates = byLength[1] + byLength[2] + byLength[3];
  const long found = foundByLength[1] + foundByLength[2] + foundByLength[3];

  std::mt19937_64 rng(1);
  // The box starts at 0 on each axis, so it always includes the origin.
  std::int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const model::MapLine& l : level.lines) {
    minX = std::min<std::int64_t>({minX, l.p1.x, l.p2.x});
    maxX = std::max<std::int64_t>({maxX, l.p1.x, l.p2.x});
    minY = std::min<std::int64_t>({minY, l.p1.y, l.p2.y});
    maxY = std::max<std::int64_t>({maxY, l.p1.y, l.p2.y});
  }
  std::uniform_int_distribution<std::int64_t> ux(minX * model::kFineScale,
                                                 maxX * model::kFineScale);
  std::uniform_int_distribution<std::int64_t> uy(minY * model::kFineScale,
                                                 maxY * model::kFineScale);
  std::uniform_int_distribution<std::int64_t> near(-512 * model::kFineScale,
                                                   512 * model::kFineScale);
  std::vector<reject::Witness> random(static_cast<std::size_t>(segments));
  for (reject::Witness& w : random) {
    w.a = {ux(rng), uy(rng) | 1};
    // b lies within 512 units of a on each axis and may fall outside the map box; both ends are
    // placed in sectors by the finder's grid.
    w.b = {w.a.x + near(rng), w.a.y + near(rng)};
    w.from = finder.Grid().Locate(w.a);
    w.to = finder.Grid().Locate(w.b);
  }
  long clear = 0;
  start = CpuSeconds();
  // Counts the random segments that Verify accepts; the printout below calls them clear.
  for (const reject::Witness& w : random) clear += finder.Verify(w) ? 1 : 0;
  const double verifySeconds = Since(start);

  std::printf("%s %s: %d sectors, %zu lines, grid %lld x %lld-unit cells\n", argv[1], argv[2], n,
              level.lines.size(), static_cast<long long>(finder.Grid().CellCount()),
              static_cast<long long>(finder.Grid().CellSize()));
  std::printf("sweep (-PERFECT, 1 thread): %.3f s processor time, %lld visible pairs\n",
              sweepSeconds, static_cast<long long>(matrix.VisiblePairCount()));
  std::printf("candidates with evidence: %ld (length 1: %ld, 2: %ld, 3+: %ld)\n", candidates,
              byLength[1], byLength[2], byLength[3]);
  std::printf("witnessed: %ld (length 1: %ld, 2: %ld, 3+: %ld)\n", found, foundByLength[1],
              foundByLength[2], foundByLength[3]);
  std::printf(
      "finder built in %.4f s; witnesses found in %.3f s processor time (%.2f us per candidate)\n",
      buildSeconds, findSeconds, 1e6 * findSeconds / static_cast<double>(candidates));
  std::printf("random segments up to 512 units: %ld verified in %.3f s (%.2f us each), %ld clear\n",
              segments, verifySeconds, 1e6 * verifySeconds / static_cast<double>(segments), clear);
  // Runs the same random segments through grids built with 1, 2 and 4 cells per line, so their
  // costs compare on equal work.
  for (int cellsPerLine : {1, 2, 4}) {
    const model::LineGrid grid(level.lines, cellsPerLine);
    long meets = 0;
    start = CpuSeconds();
    for (const reject::Witness& w : random) meets += grid.MeetsBlockingLine(w.a, w.b) ? 1 : 0;
    const double s = Since(start);
    std::printf("  grid of %lld %lld-unit cells: segment tests %.2f us each (%ld meet a wall)\n",
                static_cast<long long>(grid.CellCount()), static_cast<long long>(grid.CellSize()),
                1e6 * s / static_cast<double>(segments), meets);
  }
  return 0;
}
