// Times the -PERFECT sweep on every level of the WADs given, and measures what each mend changes.
//
// Usage: zyk_sweep_bench [--mends [--show-pairs]] [--rows] [--no-sight-lines] [--spread-rows]
//                        [--level NAME] WAD...
//   Prints per level: sectors, seconds of the sweep, percentage of ones, and
//   the search's steps and splits at free-standing walls.
//   --rows also prints them per viewing sector (with the windows found, the
//   deepest search level, the steps after the row's last clear of a pair,
//   and the seconds of the row), busiest rows first.
//   --no-sight-lines sweeps without marking the pairs on the sight lines
//   the search finds.
//   --spread-rows sweeps the rows in the order the threads of a run take
//   them (sight::RowOrder) instead of sector order.
//   --mends also sweeps each level with all narrow mends switched off and,
//   where that changes the table, with each one off alone, and prints how
//   many pairs each change makes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/run_end.h"
#include "model/compaction.h"
#include "model/model_builder.h"
#include "model/reject_matrix.h"
#include "platform/console.h"
#include "reject/self_referencing.h"
#include "sight/line_table.h"
#include "sight/row_order.h"
#include "sight/search.h"
#include "sight/search_state.h"
#include "sight/sweep.h"
#include "sight/sweep_knowledge.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"
#include "wad_file.h"

namespace {

using namespace zyk;

struct Config {
  const char* name;
  model::CompactionOptions compaction;
  sight::SearchMends mends;
  bool sightLines = true;
  bool spreadRows = false;
};

// What the sweep of one viewing sector took.
struct RowCost {
  std::int32_t sector = 0;
  sight::SearchCounts counts;
  double seconds = 0;
};

struct Result {
  std::unique_ptr<model::RejectMatrix> matrix;
  double seconds = 0;
  std::int32_t sectors = 0;
  std::vector<RowCost> rows;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The single-threaded sweep of a run, row by row, with each row's counts.
void SweepRows(const sight::SweepSetup& setup, bool spreadRows, Result& result) {
  sight::SweepKnowledge knowledge(setup.sectors, setup.knowledgeBytes, 1,
                                  sight::KnowledgeUseOf(setup));
  const sight::LineTable lines(setup.sectors, setup.maxFronts, setup.lineBlocks);
  const sight::SweepShared shared{setup.sectors,  lines,      setup.limits,
                                  setup.programs, &knowledge, setup.reportFrom};
  sight::SweepObserver none;
  const StopFlag stop;
  sight::SearchState state(shared, none, stop);
  std::vector<std::int32_t> order = sight::RowOrder(setup.sectors.Count());
  if (!spreadRows) std::sort(order.begin(), order.end());
  for (const std::int32_t s : order) {
    const auto rowStart = std::chrono::steady_clock::now();
    state.counts = {};
    state.marker.Begin(*result.matrix, s);
    sight::SweepSector(state, s);
    state.marker.Commit(*result.matrix);
    result.rows.push_back({s, state.counts, SecondsSince(rowStart)});
  }
}

Result Sweep(const std::string& path, const std::string& level, bool doomFormat,
             const Config& config) {
  std::string ignored;
  platform::Console console(&ignored);
  wad::InputWad wad(console, path, false);
  wad::LumpName name = wad::MakeLumpName(level);
  wad.FindLevelMarker(name);
  wad.LocateLevelLumps(name);
  wad::LevelReader reader(wad, name, doomFormat);
  std::unique_ptr<model::SectorTable> sectors = model::BuildSectorTable(reader, console);
  model::ReadLinedefs(*sectors, reader, console);
  Result result;
  result.sectors = sectors->Count();
  result.matrix = std::make_unique<model::RejectMatrix>(sectors->Count());
  const auto start = std::chrono::steady_clock::now();
  model::CompactLineLists(*sectors, config.compaction);
  sight::SweepSetup setup(*sectors);
  setup.limits.mends = config.mends;
  setup.sightLines = config.sightLines;
  SweepRows(setup, config.spreadRows, result);
  reject::GiveSelfReferencingSectorsSight(*sectors, *result.matrix);
  result.seconds = SecondsSince(start);
  return result;
}

double PercentOnes(const model::RejectMatrix& m) {
  const double n = m.SectorCount();
  return 100.0 * (n * n - static_cast<double>(m.VisiblePairCount())) / (n * n);
}

// Pairs seen by `a` but not by `b`, and the other way round; with
// --show-pairs the first few of each are printed.
std::pair<long, long> Differences(const model::RejectMatrix& a, const model::RejectMatrix& b,
                                  bool showPairs) {
  long onlyA = 0, onlyB = 0;
  const std::int32_t n = a.SectorCount();
  for (std::int32_t f = 0; f < n; ++f) {
    for (std::int32_t t = 0; t < n; ++t) {
      const bool ra = a.IsRejected(f, t), rb = b.IsRejected(f, t);
      if (!ra && rb && ++onlyA <= 20 && showPairs) std::printf("      seen with: %d,%d\n", f, t);
      if (ra && !rb && ++onlyB <= 20 && showPairs) std::printf("      seen without: %d,%d\n", f, t);
    }
  }
  return {onlyA, onlyB};
}

void PrintRows(std::vector<RowCost> rows) {
  std::sort(rows.begin(), rows.end(),
            [](const RowCost& a, const RowCost& b) { return a.counts.steps > b.counts.steps; });
  std::printf("    %7s %12s %12s %10s %6s %12s %9s\n", "sector", "steps", "splits", "windows",
              "depth", "after clear", "seconds");
  for (const RowCost& r : rows) {
    std::printf("    %7d %12llu %12llu %10llu %6d %12llu %9.4f\n", r.sector,
                static_cast<unsigned long long>(r.counts.steps),
                static_cast<unsigned long long>(r.counts.splits),
                static_cast<unsigned long long>(r.counts.windows), r.counts.deepest,
                static_cast<unsigned long long>(r.counts.steps - r.counts.stepsAtLastClear),
                r.seconds);
  }
}

// The steps and splits of all rows together.
std::pair<unsigned long long, unsigned long long> Totals(const std::vector<RowCost>& rows) {
  unsigned long long steps = 0, splits = 0;
  for (const RowCost& row : rows) {
    steps += row.counts.steps;
    splits += row.counts.splits;
  }
  return {steps, splits};
}

}  // namespace

int main(int argc, char** argv) {
  bool mends = false;
  bool showPairs = false;
  bool rows = false;
  bool sightLines = true;
  bool spreadRows = false;
  std::string onlyLevel;
  std::vector<std::string> wads;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mends") == 0) {
      mends = true;
    } else if (std::strcmp(argv[i], "--show-pairs") == 0) {
      showPairs = true;
    } else if (std::strcmp(argv[i], "--rows") == 0) {
      rows = true;
    } else if (std::strcmp(argv[i], "--no-sight-lines") == 0) {
      sightLines = false;
    } else if (std::strcmp(argv[i], "--spread-rows") == 0) {
      spreadRows = true;
    } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      onlyLevel = argv[++i];
    } else {
      wads.push_back(argv[i]);
    }
  }
  if (wads.empty()) {
    std::fprintf(stderr,
                 "usage: zyk_sweep_bench [--mends] [--rows] [--no-sight-lines] [--spread-rows] "
                 "[--level NAME] WAD...\n");
    return 2;
  }
  Config all{"all mends", {}, {}, sightLines, spreadRows};
  Config none = all;
  none.name = "none of them";
  none.compaction.keepJunctions = false;
  none.mends = {false, false, false};
  // Each mend switched off alone, swept only where switching all off changes the table.
  std::vector<Config> singles;
  for (int i = 0; i < 4; ++i) {
    Config c = all;
    c.name = i == 0   ? "no (a) junctions"
             : i == 1 ? "no (b) behind entry"
             : i == 2 ? "no (c) fan head"
                      : "no (d) row 4,6";
    if (i == 0) c.compaction.keepJunctions = false;
    if (i == 1) c.mends.passLinesBehindEntry = false;
    if (i == 2) c.mends.fanExcludesOppositeHead = false;
    if (i == 3) c.mends.wallAcrossBlocksOnEitherEnd = false;
    singles.push_back(c);
  }
  try {
    for (const std::string& path : wads) {
      bench::WadFile file(path);
      const char* base = std::strrchr(path.c_str(), '/');
      base = base ? base + 1 : path.c_str();
      std::printf("%-14s %-6s %7s %9s %7s %12s %12s\n", "wad", "level", "sectors", "seconds",
                  "% ones", "steps", "splits");
      double total = 0;
      for (const std::string& level : file.LevelNames()) {
        if (!onlyLevel.empty() && level != onlyLevel) continue;
        const bool doom = !file.Level(level).hexen;
        Result r = Sweep(path, level, doom, all);
        total += r.seconds;
        const auto [steps, splits] = Totals(r.rows);
        std::printf("%-14s %-6s %7d %9.3f %7.2f %12llu %12llu\n", base, level.c_str(), r.sectors,
                    r.seconds, PercentOnes(*r.matrix), steps, splits);
        if (rows) PrintRows(r.rows);
        if (mends) {
          Result o = Sweep(path, level, doom, none);
          const auto [onlyMended, onlyUnmended] = Differences(*r.matrix, *o.matrix, showPairs);
          if (onlyMended != 0 || onlyUnmended != 0) {
            std::printf("    %-20s: %ld pairs seen only with the mends, %ld only without\n",
                        none.name, onlyMended, onlyUnmended);
            for (const Config& v : singles) {
              Result one = Sweep(path, level, doom, v);
              const auto [withMend, without] = Differences(*r.matrix, *one.matrix, showPairs);
              std::printf("    %-20s: %ld pairs seen only with the mend, %ld only without\n",
                          v.name, withMend, without);
            }
            // Where mends overlap, what each one does on its own.
            for (const Config& v : singles) {
              Config alone = none;
              alone.compaction.keepJunctions = !v.compaction.keepJunctions;
              alone.mends.passLinesBehindEntry = !v.mends.passLinesBehindEntry;
              alone.mends.fanExcludesOppositeHead = !v.mends.fanExcludesOppositeHead;
              alone.mends.wallAcrossBlocksOnEitherEnd = !v.mends.wallAcrossBlocksOnEitherEnd;
              Result one = Sweep(path, level, doom, alone);
              const auto [withMend, without] = Differences(*one.matrix, *o.matrix, showPairs);
              std::printf("    only %-15s: %ld pairs seen only with it, %ld only without\n",
                          v.name + 3, withMend, without);
            }
          }
        }
        std::fflush(stdout);
      }
      std::printf("%-14s total  %7s %9.3f\n", base, "", total);
    }
  } catch (const zyk::RunEnd& end) {
    std::fprintf(stderr, "run ended: %s\n", end.text().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
