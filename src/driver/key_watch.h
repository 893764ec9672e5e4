// Watching the keys while the sweep works, so that Ctrl-C stops the run.
#pragma once

#include <cstdint>

#include "base/stop_flag.h"
#include "platform/keyboard.h"
#include "sight/sweep_observer.h"

namespace zyk::driver {

// At each stop point of the sweep (and while a parallel sweep waits) looks
// at the keyboard, and the map window through it; Ctrl-C, or a closed
// window, requests the stop.
class KeyWatch final : public sight::SweepObserver {
 public:
  KeyWatch(platform::Keyboard& keyboard, StopFlag& stop) : keyboard_(keyboard), stop_(stop) {}

  void SectorStarted(std::int32_t) override { Look(); }
  void PathStarting() override { Look(); }
  void Waiting() override { Look(); }

 private:
  void Look() {
    if (keyboard_.StopRequested()) stop_.Request();
  }

  platform::Keyboard& keyboard_;
  StopFlag& stop_;
};

}  // namespace zyk::driver
