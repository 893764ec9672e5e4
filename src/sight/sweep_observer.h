// What the sweep tells the rest of the program while it works; it never draws or prints itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/map_point.h"
#include "sight/sight_evidence.h"
#include "sight/view_chain.h"

namespace zyk::sight {

// Hears what the sweep does. Every event has an empty default, so this
// class is also the observer that ignores everything (benchmarks, tests).
// The sweep calls an observer from one thread only: a parallel sweep
// records what its workers do and replays it on the calling thread, in
// sector order, as the single-threaded sweep would have told it.
//
// An observer may set the run's StopFlag in any event; the search looks at
// the flag after the events marked "stop point" and then returns without
// finishing its row.
class SweepObserver {
 public:
  virtual ~SweepObserver() = default;

  // The search of `sector` begins (sectors that are searched at all). Stop point.
  virtual void SectorStarted(std::int32_t sector) { (void)sector; }
  // Sight from the source line p1->p2 of `sector` is searched now.
  virtual void SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) {
    (void)sector, (void)p1, (void)p2;
  }
  virtual void SourceLineFinished(model::MapPoint p1, model::MapPoint p2) { (void)p1, (void)p2; }
  // A path is about to go on from the sector across the source line into a
  // third sector. Stop point (where a run watches its keys).
  virtual void PathStarting() {}
  // Sight through the exit of the second sector on a path has a window into
  // a third sector: once per corridor (the sides of a split at a wall are
  // not told apart), before the search decides whether anything is left to
  // find there. What it is told before does not depend on what other
  // threads have finished, so it comes as often with any number of threads
  // (the console's progress dot).
  virtual void ThirdSectorLookedInto() {}
  // Sight through the exit K->M of the second sector on a path reached the
  // third sector, and is done with it.
  virtual void ThirdSectorSeen(model::MapPoint k, model::MapPoint m) { (void)k, (void)m; }
  virtual void ThirdSectorLeft(model::MapPoint k, model::MapPoint m) { (void)k, (void)m; }
  // The search of `sector` has ended.
  virtual void SectorFinished(std::int32_t sector) { (void)sector; }
  // The row of `from` has been written to the matrix; `far` lists the
  // sectors it marked at or beyond the report length, in marking order.
  virtual void RowWritten(std::int32_t from, std::span<const std::int32_t> far) {
    (void)from, (void)far;
  }
  // A parallel sweep waits for its workers (called every few milliseconds).
  virtual void Waiting() {}
  // The first mark of a pair the sweep's EvidenceRequest wants, with what
  // the search knew then.
  virtual void EvidenceFound(const SightEvidence& evidence) { (void)evidence; }

  // True when the search of `sector` is to be shown step by step: the
  // search then prunes nothing and reports the Trace events below. Only a
  // single-threaded sweep asks.
  virtual bool TracesSector(std::int32_t sector) {
    (void)sector;
    return false;
  }
  // The first step from the source line A->B considers the portal q1->q2.
  // Stop point.
  virtual void TraceFirstStep(model::MapPoint a, model::MapPoint b, model::MapPoint q1,
                              model::MapPoint q2) {
    (void)a, (void)b, (void)q1, (void)q2;
  }
  // The corridor between the chains `left` and `right`, with sight window
  // `window`, considers the portal p1->p2. Stop point.
  virtual void TraceCandidate(const ViewNode* left, const ViewNode* right, const Window& window,
                              model::MapPoint p1, model::MapPoint p2) {
    (void)left, (void)right, (void)window, (void)p1, (void)p2;
  }
  // The search through the portal p1->p2 of the candidate before has ended. Stop point.
  virtual void TraceCandidateDone(model::MapPoint p1, model::MapPoint p2) { (void)p1, (void)p2; }
};

// Passes every event on to each observer of a list, in list order.
class ObserverList final : public SweepObserver {
 public:
  // Adds `observer` (not owned; it must outlive the list) to the end.
  void Add(SweepObserver& observer) { observers_.push_back(&observer); }

  void SectorStarted(std::int32_t sector) override;
  void SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) override;
  void SourceLineFinished(model::MapPoint p1, model::MapPoint p2) override;
  void PathStarting() override;
  void ThirdSectorLookedInto() override;
  void ThirdSectorSeen(model::MapPoint k, model::MapPoint m) override;
  void ThirdSectorLeft(model::MapPoint k, model::MapPoint m) override;
  void SectorFinished(std::int32_t sector) override;
  void RowWritten(std::int32_t from, std::span<const std::int32_t> far) override;
  void Waiting() override;
  void EvidenceFound(const SightEvidence& evidence) override;
  // True when any observer of the list traces the sector.
  bool TracesSector(std::int32_t sector) override;
  void TraceFirstStep(model::MapPoint a, model::MapPoint b, model::MapPoint q1,
                      model::MapPoint q2) override;
  void TraceCandidate(const ViewNode* left, const ViewNode* right, const Window& window,
                      model::MapPoint p1, model::MapPoint p2) override;
  void TraceCandidateDone(model::MapPoint p1, model::MapPoint p2) override;

 private:
  std::vector<SweepObserver*> observers_;
};

}  // namespace zyk::sight
