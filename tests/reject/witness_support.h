// Test helper: a level built in code, its lines as read, its swept table and the search's evidence.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "model/map_lines.h"
#include "reject/witness.h"
#include "sight/sight_maps.h"
#include "support/level_loader.h"
#include "support/wad_builder.h"

namespace zyk::reject::test {

// Hears a sweep that traces every sector and keeps, per pair, the evidence
// of the first time the search showed sight reaching it: the sector's own
// pair, the sector across each source line, and every sector a corridor
// reached whose portals the search looked on through (with that
// corridor's window).
class EvidenceRecorder final : public sight::SweepObserver {
 public:
  explicit EvidenceRecorder(const model::SectorTable& sectors) : sectors_(sectors) {}

  bool TracesSector(std::int32_t) override { return true; }
  void SectorStarted(std::int32_t sector) override {
    from_ = sector;
    SightEvidence e;
    e.from = e.to = sector;
    e.pathLength = 1;
    Keep(e);
  }
  void SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) override {
    p1_ = p1;
    p2_ = p2;
    SightEvidence e;
    e.from = sector;
    e.to = Across(p1, p2);
    e.pathLength = 2;
    e.sourceP1 = p1;
    e.sourceP2 = p2;
    Keep(e);
  }
  void TraceCandidate(const sight::ViewNode* left, const sight::ViewNode* right,
                      const sight::Window& w, model::MapPoint, model::MapPoint) override {
    Keep({from_, Across(left->point, right->point), 3, p1_, p2_, w.nearLeft, w.nearRight, w.farLeft,
          w.farRight, left->point, right->point});
  }

  std::map<std::pair<std::int32_t, std::int32_t>, SightEvidence> evidence;

 private:
  // The sector beyond the portal p1->p2.
  std::int32_t Across(model::MapPoint p1, model::MapPoint p2) const {
    for (std::int32_t s = 0; s < sectors_.Count(); ++s) {
      for (const model::LineNode* n = sectors_[s].portals; n != nullptr; n = n->next) {
        if (model::PointsEqual(n->p1, p1) && model::PointsEqual(n->p2, p2)) return n->sector;
      }
    }
    return -1;
  }
  void Keep(const SightEvidence& e) { evidence.emplace(std::make_pair(e.from, e.to), e); }

  const model::SectorTable& sectors_;
  std::int32_t from_ = -1;
  model::MapPoint p1_, p2_;
};

// A level built in code, swept like a -PERFECT run on one thread with every sector traced.
struct SweptLevel {
  std::vector<model::MapLine> lines;
  std::unique_ptr<model::SectorTable> sectors;
  std::unique_ptr<model::RejectMatrix> matrix;
  std::map<std::pair<std::int32_t, std::int32_t>, SightEvidence> evidence;
};

// The linedefs of the first level of the WAD at `path`, as read.
inline std::vector<model::MapLine> ReadLines(const std::string& path) {
  const zyk::test::OpenLevel level(zyk::test::ReadFile(path), "", path);
  return model::ReadMapLines(level.reader());
}

inline std::vector<model::MapLine> LinesOf(const zyk::test::LevelBuilder& level) {
  return model::ReadMapLines(zyk::test::OpenLevel(zyk::test::OneLevelWad(level)).reader());
}

inline SweptLevel Sweep(const zyk::test::LevelBuilder& level) {
  SweptLevel swept;
  swept.lines = LinesOf(level);
  swept.sectors = sight::test::BuildModel(level);
  model::CompactLineLists(*swept.sectors);
  swept.matrix = std::make_unique<model::RejectMatrix>(swept.sectors->Count());
  sight::SweepSetup setup(*swept.sectors);
  setup.knowledgeBytes = 0;
  EvidenceRecorder recorder(*swept.sectors);
  const StopFlag stop;
  sight::RunSweep(setup, *swept.matrix, recorder, stop);
  swept.evidence = std::move(recorder.evidence);
  return swept;
}

}  // namespace zyk::reject::test
