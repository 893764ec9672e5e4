// Passing the sweep's events on to a list of observers.
#include "sight/sweep_observer.h"

namespace zyk::sight {

// Each forwarder calls the observers in the order they were added, and an observer that sets the
// stop flag does not keep later ones from hearing the same event.
void ObserverList::SectorStarted(std::int32_t sector) {
  for (SweepObserver* o : observers_) o->SectorStarted(sector);
}

void ObserverList::SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) {
  for (SweepObserver* o : observers_) o->SourceLineStarted(sector, p1, p2);
}

void ObserverList::SourceLineFinished(model::MapPoint p1, model::MapPoint p2) {
  for (SweepObserver* o : observers_) o->SourceLineFinished(p1, p2);
}

void ObserverList::PathStarting() {
  for (SweepObserver* o : observers_) o->PathStarting();
}

void ObserverList::ThirdSectorLookedInto() {
  for (SweepObserver* o : observers_) o->ThirdSectorLookedInto();
}

void ObserverList::ThirdSectorSeen(model::MapPoint k, model::MapPoint m) {
  for (SweepObserver* o : observers_) o->ThirdSectorSeen(k, m);
}

void ObserverList::ThirdSectorLeft(model::MapPoint k, model::MapPoint m) {
  for (SweepObserver* o : observers_) o->ThirdSectorLeft(k, m);
}

void ObserverList::SectorFinished(std::int32_t sector) {
  for (SweepObserver* o : observers_) o->SectorFinished(sector);
}

void ObserverList::RowWritten(std::int32_t from, std::span<const std::int32_t> far) {
  for (SweepObserver* o : observers_) o->RowWritten(from, far);
}

void ObserverList::Waiting() {
  for (SweepObserver* o : observers_) o->Waiting();
}

// The evidence goes by reference, so every observer sees the same record.
void ObserverList::EvidenceFound(const SightEvidence& evidence) {
  for (SweepObserver* o : observers_) o->EvidenceFound(evidence);
}

// An empty list traces nothing and returns false.
bool ObserverList::TracesSector(std::int32_t sector) {
  bool traced = false;
  // Every observer is asked, even after one has said yes, because the call stands before ||, so
  // short-circuiting never skips it. With answers false, true, false, all three are asked and the
  // result is true.
  for (SweepObserver* o : observers_) traced = o->TracesSector(sector) || traced;
  return traced;
}

void ObserverList::TraceFirstStep(model::MapPoint a, model::MapPoint b, model::MapPoint q1,
                                  model::MapPoint q2) {
  for (SweepObserver* o : observers_) o->TraceFirstStep(a, b, q1, q2);
}

// The chain pointers go to every observer as they are, and the list does not keep them.
void ObserverList::TraceCandidate(const ViewNode* left, const ViewNode* right, const Window& window,
                                  model::MapPoint p1, model::MapPoint p2) {
  for (SweepObserver* o : observers_) o->TraceCandidate(left, right, window, p1, p2);
}

void ObserverList::TraceCandidateDone(model::MapPoint p1, model::MapPoint p2) {
  for (SweepObserver* o : observers_) o->TraceCandidateDone(p1, p2);
}

}  // namespace zyk::sight
