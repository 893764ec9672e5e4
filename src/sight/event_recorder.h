// What a worker's search told its observer, kept to be told again on another thread.
#pragma once

#include <cstdint>
#include <vector>

#include "model/map_point.h"
#include "sight/sweep_observer.h"

namespace zyk::sight {

// Records the events of a sweep that a worker thread makes (no traces: the
// parallel sweep never traces) and replays them, in the same order, to
// another observer. Evidence is always recorded; the other events only when
// `everything` (a batch of levels has no live console to replay them to).
class EventRecorder final : public SweepObserver {
 public:
  explicit EventRecorder(bool everything = true) : everything_(everything) {}

  void SectorStarted(std::int32_t sector) override { Add(Kind::kSectorStarted, sector); }
  void SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) override {
    Add(Kind::kSourceLineStarted, sector, p1, p2);
  }
  void SourceLineFinished(model::MapPoint p1, model::MapPoint p2) override {
    Add(Kind::kSourceLineFinished, 0, p1, p2);
  }
  void PathStarting() override { Add(Kind::kPathStarting, 0); }
  void ThirdSectorLookedInto() override { Add(Kind::kThirdSectorLookedInto, 0); }
  void ThirdSectorSeen(model::MapPoint k, model::MapPoint m) override {
    Add(Kind::kThirdSectorSeen, 0, k, m);
  }
  void ThirdSectorLeft(model::MapPoint k, model::MapPoint m) override {
    Add(Kind::kThirdSectorLeft, 0, k, m);
  }
  void SectorFinished(std::int32_t sector) override { Add(Kind::kSectorFinished, sector); }
  void EvidenceFound(const SightEvidence& evidence) override {
    evidence_.push_back(evidence);
    events_.push_back(
        {Kind::kEvidenceFound, static_cast<std::int32_t>(evidence_.size() - 1), {}, {}});
  }

  // Tells `to` every event recorded, in order.
  void Replay(SweepObserver& to) const;
  // Hands the recorded events over (empty afterwards).
  EventRecorder Take() {
    EventRecorder taken(everything_);
    taken.events_.swap(events_);
    taken.evidence_.swap(evidence_);
    return taken;
  }

 private:
  enum class Kind : std::uint8_t {
    kSectorStarted,
    kSourceLineStarted,
    kSourceLineFinished,
    kPathStarting,
    kThirdSectorLookedInto,
    kThirdSectorSeen,
    kThirdSectorLeft,
    kSectorFinished,
    kEvidenceFound,  // `sector` is the index in evidence_
  };
  struct Event {
    Kind kind;
    std::int32_t sector;
    model::MapPoint a;
    model::MapPoint b;
  };
  void Add(Kind kind, std::int32_t sector, model::MapPoint a = {}, model::MapPoint b = {}) {
    if (everything_) events_.push_back({kind, sector, a, b});
  }
  bool everything_;
  std::vector<Event> events_;
  std::vector<SightEvidence> evidence_;
};

}  // namespace zyk::sight
