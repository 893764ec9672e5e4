// Test helper: the model of a level built in code, compacted and swept in process.
#pragma once

#include <functional>
#include <memory>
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
  // How much of the wall walks the search keeps (a run keeps the defaults).
  WallPrograms::Limits programs;
  // Most portals listed after all portals (0: every portal of a sector after each portal into it).
  std::size_t maxFronts = LineTable::kMaxFronts;
};

// Compacts and sweeps the model like a -PERFECT run on one thread and
// returns the matrix.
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
  SweepObserver none;
  const StopFlag stop;
  RunSweep(setup, *matrix, none, stop);
  return matrix;
}

inline std::unique_ptr<model::RejectMatrix> Sweep(const zyk::test::LevelBuilder& level,
                                                   const SweepOptions& options = {}) {
  auto sectors = BuildModel(level);
  return Sweep(*sectors, options);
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
