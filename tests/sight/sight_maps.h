// Test helper: the model of a level built in code, compacted and swept in process.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "model/compaction.h"
#include "model/reject_matrix.h"
#include "sight/sweep.h"
#include "sight/wall_program.h"
#include "support/level_loader.h"
#include "support/wad_builder.h"

namespace zyk::sight::test {

// The model of the first level of a WAD file, as the driver builds it.
inline std::unique_ptr<model::SectorTable> LoadModel(const std::string& wadPath) {
  return zyk::test::LoadModel(zyk::test::ReadFile(wadPath));
}

// The model of a level built in code.
inline std::unique_ptr<model::SectorTable> BuildModel(const zyk::test::LevelBuilder& level) {
  return zyk::test::LoadModel(level);
}

struct SweepOptions {
  SearchLimits limits;
  model::CompactionOptions compaction;
  // -LENGTH as the driver applies it; -1: none.
  int lengthLimit = -1;
  // Changes to the model before the compaction (sight rules, flags).
  std::function<void(model::SectorTable&)> edit;
  // Prune with might-see and reach sets, as a run does.
  bool prune = false;
  // With prune: mark the pairs on the sight lines the search finds, as a -PERFECT run does.
  bool sightLines = false;
  // How much of the wall walks the search keeps (a run keeps the defaults).
  WallPrograms::Limits programs;
  // Most portals listed after all portals (0: every portal of a sector after each portal into it).
  std::size_t maxFronts = LineTable::kMaxFronts;
  // Keep the lines and portal lists in blocks that the search steps past at once.
  bool lineBlocks = true;
  // Sweeping threads, the observer told what the sweep does (none: one that
  // ignores it), and the path length from which pairs are reported to it.
  int threads = 1;
  SweepObserver* observer = nullptr;
  std::optional<int> reportFrom;
};

// Compacts and sweeps the model like a -PERFECT run (on one thread unless
// options.threads says otherwise) and returns the matrix.
inline std::unique_ptr<model::RejectMatrix> Sweep(model::SectorTable& sectors,
                                                  const SweepOptions& options = {}) {
  if (options.edit) options.edit(sectors);
  model::CompactLineLists(sectors, options.compaction);
  if (options.lengthLimit >= 0) {
    for (std::int32_t i = 0; i < sectors.Count(); ++i) {
      LengthWindow& window = sectors[i].sourceWindow;
      if (window.upper == LengthWindow::kUnset && window.lower < options.lengthLimit) {
        window.upper = static_cast<std::int16_t>(options.lengthLimit);
      }
    }
  }
  auto matrix = std::make_unique<model::RejectMatrix>(sectors.Count());
  SweepSetup setup(sectors);
  setup.limits = options.limits;
  setup.knowledgeBytes = options.prune ? std::size_t{16} << 20 : 0;
  setup.programs = options.programs;
  setup.maxFronts = options.maxFronts;
  setup.lineBlocks = options.lineBlocks;
  setup.sightLines = options.sightLines;
  setup.threads = options.threads;
  setup.reportFrom = options.reportFrom;
  SweepObserver none;
  const StopFlag stop;
  RunSweep(setup, *matrix, options.observer != nullptr ? *options.observer : none, stop);
  return matrix;
}

inline std::unique_ptr<model::RejectMatrix> Sweep(const zyk::test::LevelBuilder& level,
                                                  const SweepOptions& options = {}) {
  auto sectors = BuildModel(level);
  return Sweep(*sectors, options);
}

// A grid of square cells: shared edges are openings except where a
// pseudo-random pattern makes them walls, and some cells hold a pillar or a
// free-standing wall, so that sight is narrowed, split and blocked.
inline zyk::test::LevelBuilder Grid(int columns, int rows, unsigned seed) {
  zyk::test::LevelBuilder level;
  std::mt19937 random(seed);
  const int size = 64;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const int cell = level.AddRoom(x * size, y * size, (x + 1) * size, (y + 1) * size);
      const int x0 = x * size, y0 = y * size;
      switch (random() % 5) {
        case 0: {  // a square pillar
          const zyk::test::Point c[4] = {
              {x0 + 24, y0 + 24}, {x0 + 40, y0 + 24}, {x0 + 40, y0 + 40}, {x0 + 24, y0 + 40}};
          for (int i = 0; i < 4; ++i) level.AddInnerWall(cell, c[i], c[(i + 1) % 4]);
          break;
        }
        case 1:  // a free-standing wall across the middle
          level.AddInnerWall(cell, {x0 + 16, y0 + 32}, {x0 + 48, y0 + 32});
          break;
        default:
          break;
      }
      if (x + 1 < columns && random() % 3 == 0) {
        level.SetNotTwoSided({x0 + size, y0}, {x0 + size, y0 + size});
      }
      if (y + 1 < rows && random() % 3 == 0) {
        level.SetNotTwoSided({x0, y0 + size}, {x0 + size, y0 + size});
      }
    }
  }
  return level;
}

// The matrix as rows of '0' (seen) and '1' (rejected), one row per viewing sector.
inline std::string Rows(const model::RejectMatrix& m) {
  std::string rows;
  for (std::int32_t f = 0; f < m.SectorCount(); ++f) {
    if (f != 0) rows += ' ';
    for (std::int32_t t = 0; t < m.SectorCount(); ++t) rows += m.IsRejected(f, t) ? '1' : '0';
  }
  return rows;
}

}  // namespace zyk::sight::test
