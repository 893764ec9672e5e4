// A level's check (-CHECK): its existing REJECT lump, what the sweep is asked for, and the verdict.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/level_work.h"
#include "reject/check_sweep.h"
#include "reject/table_check.h"
#include "reject/witness.h"
#include "sight/sweep.h"
#include "sight/sweep_observer.h"

namespace zyk::driver {

// Reads the level's existing lump and the level's lines when made; the
// sweep it is attached to gives evidence for every pair the lump rejects,
// which becomes witnesses; Finish compares the lump with zyk's table.
class LevelCheck {
 public:
  explicit LevelCheck(const LevelWork& work);
  LevelCheck(const LevelCheck&) = delete;
  LevelCheck& operator=(const LevelCheck&) = delete;

  // Asks the sweep of `setup` for evidence and adds the witness collector
  // to `observers`.
  void Attach(sight::SweepSetup& setup, sight::ObserverList& observers);
  // The check of the existing lump against zyk's finished table.
  reject::TableCheck Finish(const model::RejectMatrix& table) const;

 private:
  std::vector<std::uint8_t> lump_;
  reject::WitnessFinder finder_;
  reject::ExistingRejects request_;
  reject::WitnessCollector collector_;
};

}  // namespace zyk::driver
