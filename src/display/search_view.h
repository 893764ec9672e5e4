// The sweep drawn on the map as it works, and the step-by-step trace of chosen sectors.
#pragma once

#include <cstdint>

#include "base/stop_flag.h"
#include "display/map_display.h"
#include "model/sector_table.h"
#include "sight/sweep_observer.h"

namespace zyk::platform {
class Keyboard;
}

namespace zyk::display {

// Draws the search on a shown map: the number of the sector being searched
// at the top left, each source line in red while it is searched and in
// cyan when done, and the exit through which sight reaches a third sector
// in yellow, then magenta.
class SearchView final : public sight::SweepObserver {
 public:
  explicit SearchView(MapDisplay& display) : display_(display) {}

  void SectorStarted(std::int32_t sector) override;
  void SourceLineStarted(std::int32_t sector, model::MapPoint p1, model::MapPoint p2) override;
  void SourceLineFinished(model::MapPoint p1, model::MapPoint p2) override;
  void ThirdSectorSeen(model::MapPoint k, model::MapPoint m) override;
  void ThirdSectorLeft(model::MapPoint k, model::MapPoint m) override;
  void SectorFinished(std::int32_t sector) override;

 private:
  MapDisplay& display_;
};

// Trace mode: the search of the sectors whose `trace` flag is set is shown
// step by step on the map, waiting for a key after each step; Ctrl-C while
// it waits stops the run, and Esc runs on to the end without more stops.
class TraceView final : public sight::SweepObserver {
 public:
  // The key that ends the stops: Esc.
  static constexpr int kRunOnKey = 27;

  TraceView(MapDisplay& display, const model::SectorTable& sectors, platform::Keyboard& keyboard,
            StopFlag& stop)
      : display_(display), sectors_(sectors), keyboard_(keyboard), stop_(stop) {}

  // A traced sector also shows the heap in use beside its number.
  void SectorStarted(std::int32_t sector) override;
  bool TracesSector(std::int32_t sector) override;
  void TraceFirstStep(model::MapPoint a, model::MapPoint b, model::MapPoint q1,
                      model::MapPoint q2) override;
  void TraceCandidate(const sight::ViewNode* left, const sight::ViewNode* right,
                      const sight::Window& window, model::MapPoint p1, model::MapPoint p2) override;
  void TraceCandidateDone(model::MapPoint p1, model::MapPoint p2) override;

 private:
  void WaitForKey();
  void DrawCandidate(const sight::ViewNode* left, const sight::ViewNode* right,
                     const sight::Window& window, model::MapPoint p1, model::MapPoint p2,
                     int chainColour, int windowColour);

  MapDisplay& display_;
  const model::SectorTable& sectors_;
  platform::Keyboard& keyboard_;
  StopFlag& stop_;
  // Esc was pressed: the trace is still drawn but waits no more.
  bool runOn_ = false;
};

}  // namespace zyk::display
