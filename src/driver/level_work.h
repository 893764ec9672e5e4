// One level's way from its lumps to its finished REJECT table, as every run takes it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/run_settings.h"
#include "base/stop_flag.h"
#include "model/reject_matrix.h"
#include "model/sector_table.h"
#include "options/option_files.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "wad/input_wad.h"
#include "wad/level_directory.h"
#include "wad/level_reader.h"

namespace zyk::driver {

// The stages of one level before and after the sweep: locating its lumps,
// the model, the option files, the preparation for the sweep, and the
// forced pairs and post-processing after it. A single-level run takes them
// one by one with its console and keyboard; a run over several levels
// takes them on worker threads with a console of the level's own and no
// keyboard (nothing waits for a key then). Every error ends the run
// (RunEnd).
class LevelWork {
 public:
  // `settings`: the run's settings as the command line left them; the level
  // gets its own copy. `keyboard` is null where nothing may wait for a key.
  LevelWork(const RunSettings& settings, const wad::LevelMarker& level, wad::InputWad& wad,
            platform::Console& console, platform::Keyboard* keyboard);

  // The level's lumps: listed, validated, and its linedef format decided.
  void LocateLumps();
  // The level's number of sectors, which must be at least 1 and fit the
  // 16-bit sector numbers (an error ends the run otherwise).
  std::int32_t CheckSectorCount() const;
  // The sector table, the matrix and the linedef pass.
  void LoadModel();
  // ZYK.CFG and the WAD's own option file, then the warnings.
  void ReadOptionFiles();
  // The bytes of the level's REJECT lump as the WAD holds it now.
  std::vector<std::uint8_t> ExistingReject() const;
  // The preparation of the model for the sweep (merges, compaction, limits).
  void PrepareForSweep();
  // The forced pairs, then post-processing: merged sectors take their
  // representative's sight, without the pairs it was forced to reject.
  // `progress` is called before every 50th sector; false stops (then this
  // returns false).
  bool PostProcess(const std::function<bool()>& progress);
  // The forced pairs again, for the pairs of merged sectors that
  // post-processing cleared when it gave them their representative's sight.
  void ApplyForcedPairs();

  RunSettings& settings() { return settings_; }
  const wad::LevelLumps& lumps() const { return wad_.lumps(); }
  const wad::LevelReader& reader() const { return *reader_; }
  model::SectorTable& sectors() { return *sectors_; }
  model::RejectMatrix& matrix() { return *matrix_; }
  const model::RejectMatrix& matrix() const { return *matrix_; }
  // True when the linedef pass or the LINEDEFS size test warned.
  bool Warned() const { return linedefWarnings_ || sizeWarning_; }
  // The level's name as text.
  std::string Name() const { return wad::LumpNameText(settings_.levelName); }

 private:
  void WarnLinedefSize();
  void Pause();

  RunSettings settings_;
  const wad::LevelMarker level_;
  wad::InputWad& wad_;
  platform::Console& console_;
  platform::Keyboard* keyboard_;
  std::unique_ptr<wad::LevelReader> reader_;
  std::unique_ptr<model::SectorTable> sectors_;
  std::unique_ptr<model::RejectMatrix> matrix_;
  options::ForcedRejectPairs forced_;
  bool linedefWarnings_ = false;
  bool sizeWarning_ = false;
};

}  // namespace zyk::driver
