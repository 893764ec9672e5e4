// Opening a level from memory through the byte source and building its model.
#include "support/level_loader.h"

#include <utility>
#include <vector>

#include "model/model_builder.h"
#include "platform/byte_source.h"
#include "wad/level_directory.h"

namespace zyk::test {

// The members are built in declaration order, so console_ already points at listing_ when wad_
// takes it, and everything opening prints goes to listing_; `name` reaches messages through the
// MemoryBytes source.
OpenLevel::OpenLevel(Bytes wad, const std::string& level, const std::string& name)
    : console_(&listing_),
      wad_(console_, std::make_unique<platform::MemoryBytes>(name, std::move(wad))) {
  const std::vector<wad::LevelMarker> markers = wad::ListLevelMarkers(wad_);
  if (!level.empty()) {
    levelName_ = wad::MakeLumpName(level);
  } else if (!markers.empty()) {
    levelName_ = markers.front().name;
  }
  // hexen_ comes from the first marker whose name equals levelName_; when none matches it stays
  // false and the reader is set up for Doom linedefs.
  for (const wad::LevelMarker& marker : markers) {
    if (marker.name != levelName_) continue;
    hexen_ = marker.hexen;
    break;
  }
  // A WAD without markers goes to the lump search unnamed, which ends the run.
  if (levelName_ != wad::LumpName{}) wad_.FindLevelMarker(levelName_);
  wad_.LocateLevelLumps(levelName_);
  reader_ = std::make_unique<wad::LevelReader>(wad_, levelName_, !hexen_);
}

// Each call gives its Console the output string of the model it returns, so what the sector table
// and linedef pass print stays apart from listing_.
OpenLevel::Model OpenLevel::BuildModel() const {
  Model model;
  platform::Console console(&model.output);
  model.sectors = model::BuildSectorTable(*reader_, console);
  model.warned = model::ReadLinedefs(*model.sectors, *reader_, console);
  return model;
}

std::unique_ptr<model::SectorTable> LoadModel(Bytes wad) {
  return OpenLevel(std::move(wad)).BuildModel().sectors;
}

std::unique_ptr<model::SectorTable> LoadModel(const LevelBuilder& level, bool hexen) {
  WadBuilder wad;
  // kFittingReject gives a REJECT lump of (n*n+7)/8 zero bytes for n sectors.
  wad.AddLevel("MAP01", level, kFittingReject, hexen);
  return LoadModel(wad.Build());
}

}  // namespace zyk::test
