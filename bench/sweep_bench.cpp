// Times the -PERFECT sweep on every level of the WADs given, and measures what each mend changes.
//
// Usage: zyk_sweep_bench [--mends [--show-pairs]] [--level NAME] WAD...
//   Prints per level: sectors, seconds of the sweep, percentage of ones.
//   --mends also sweeps each level with all narrow mends switched off and,
//   where that changes the table, with each one off alone, and prints how
//   many pairs each change makes.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/compaction.h"
#include "model/model_builder.h"
#include "platform/console.h"
#include "base/run_end.h"
#include "model/reject_matrix.h"
#include "reject/self_referencing.h"
#include "sight/sweep.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"
#include "wad_file.h"

namespace {

using namespace zyk;

struct Config {
  const char* name;
  model::CompactionOptions compaction;
  sight::SearchMends mends;
};

struct Result {
  std::unique_ptr<model::RejectMatrix> matrix;
  double seconds = 0;
  std::int32_t sectors = 0;
};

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
  sight::SweepObserver none;
  const StopFlag stop;
  sight::RunSweep(setup, *result.matrix, none, stop);
  reject::GiveSelfReferencingSectorsSight(*sectors, *result.matrix);
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

}  // namespace

int main(int argc, char** argv) {
  bool mends = false;
  bool showPairs = false;
  std::string onlyLevel;
  std::vector<std::string> wads;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mends") == 0) {
      mends = true;
    } else if (std::strcmp(argv[i], "--show-pairs") == 0) {
      showPairs = true;
    } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      onlyLevel = argv[++i];
    } else {
      wads.push_back(argv[i]);
    }
  }
  if (wads.empty()) {
    std::fprintf(stderr, "usage: zyk_sweep_bench [--mends] [--level NAME] WAD...\n");
    return 2;
  }
  Config all{"all mends", {}, {}};
  Config none = all;
  none.name = "none of them";
  none.compaction.keepJunctions = false;
  none.mends = {false, false, false};
  // Each mend switched off alone, swept only where switching all off changes the table.
  std::vector<Config> singles;
  for (int i = 0; i < 4; ++i) {
    Config c = all;
    c.name = i == 0 ? "no (a) junctions" : i == 1 ? "no (b) behind entry" : i == 2 ? "no (c) fan head" : "no (d) row 4,6";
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
      std::printf("%-14s %-6s %7s %9s %7s\n", "wad", "level", "sectors", "seconds", "% ones");
      double total = 0;
      for (const std::string& level : file.LevelNames()) {
        if (!onlyLevel.empty() && level != onlyLevel) continue;
        const bool doom = !file.Level(level).hexen;
        Result r = Sweep(path, level, doom, all);
        total += r.seconds;
        std::printf("%-14s %-6s %7d %9.3f %7.2f\n", base, level.c_str(), r.sectors, r.seconds,
                    PercentOnes(*r.matrix));
        if (mends) {
          Result o = Sweep(path, level, doom, none);
          const auto [onlyMended, onlyUnmended] = Differences(*r.matrix, *o.matrix, showPairs);
          if (onlyMended != 0 || onlyUnmended != 0) {
            std::printf("    %-20s: %ld pairs seen only with the mends, %ld only without\n", none.name,
                        onlyMended, onlyUnmended);
            for (const Config& v : singles) {
              Result one = Sweep(path, level, doom, v);
              const auto [withMend, without] = Differences(*r.matrix, *one.matrix, showPairs);
              std::printf("    %-20s: %ld pairs seen only with the mend, %ld only without\n", v.name,
                          withMend, without);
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
              std::printf("    only %-15s: %ld pairs seen only with it, %ld only without\n", v.name + 3,
                          withMend, without);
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
