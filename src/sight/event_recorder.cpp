// Replaying recorded sweep events.
#include "sight/event_recorder.h"

namespace zyk::sight {

// Tells `to` each event in the order it was recorded. An evidence event's sector field is an index
// into evidence_, so the stored evidence is handed on rather than the event's points.
void EventRecorder::Replay(SweepObserver& to) const {
  for (const Event& e : events_) {
    switch (e.kind) {
      case Kind::kSectorStarted:
        to.SectorStarted(e.sector);
        break;
      case Kind::kSourceLineStarted:
        to.SourceLineStarted(e.sector, e.a, e.b);
        break;
      // Events recorded with a placeholder sector of 0 pass on only the fields their callback
      // takes.
      case Kind::kSourceLineFinished:
        to.SourceLineFinished(e.a, e.b);
        break;
      case Kind::kPathStarting:
        to.PathStarting();
        break;
      case Kind::kThirdSectorLookedInto:
        to.ThirdSectorLookedInto();
        break;
      case Kind::kThirdSectorSeen:
        to.ThirdSectorSeen(e.a, e.b);
        break;
      case Kind::kThirdSectorLeft:
        to.ThirdSectorLeft(e.a, e.b);
        break;
      case Kind::kSectorFinished:
        to.SectorFinished(e.sector);
        break;
      case Kind::kEvidenceFound:
        to.EvidenceFound(evidence_[static_cast<std::size_t>(e.sector)]);
        break;
    }
  }
}

}  // namespace zyk::sight
