// Drawing the level and the search while the sweep works.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "display/canvas.h"
#include "model/line_node.h"
#include "model/map_point.h"
#include "model/sector_table.h"
#include "sight/view_node.h"

namespace zyk::platform {
class Keyboard;
class Window;
}  // namespace zyk::platform

namespace zyk::display {

// A position on the canvas in pixels; y grows downwards.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The map display of one run. Every drawing call is made only while Shown()
// is true; callers test it first so that a run without the map pays nothing.
//
// Everything is drawn into a 640 x 480 canvas of 16 colours; the map takes
// the area x 0..600, y 0..460. A window shows the canvas, refreshed at most
// about 60 times a second and only in the part that changed, so drawing
// costs the sweep little. Not thread-safe: all calls come from one thread,
// the one that started the display.
//
// Test aid: when the environment variable ZYK_TEST_HOLD_MAP names a file,
// Close creates that file once the final picture is on screen and keeps the
// window open until the file is removed (or the window is closed, Ctrl-C is
// pressed, or a minute has passed). End-to-end tests use it to take a
// screenshot; it is not meant for users.
class MapDisplay {
 public:
  MapDisplay();
  ~MapDisplay();
  MapDisplay(const MapDisplay&) = delete;
  MapDisplay& operator=(const MapDisplay&) = delete;

  // Opens the map window and draws every sector; false when no window can
  // be opened (no display, or a build without SDL2), and then nothing is
  // drawn and the run goes on without the map. `title` names the window
  // (the WAD and the level). Keys of the window reach `keyboard`, which must
  // outlive the display or see Close first.
  bool Start(const model::SectorTable& sectors, const std::string& title,
             platform::Keyboard& keyboard);
  // Starts drawing into the canvas alone, without a window (tests, tools):
  // the same first picture as Start, and Shown() is true.
  void StartOffscreen(const model::SectorTable& sectors);
  // Shows the final picture and closes the window; does nothing when the
  // map is not shown.
  void Close();

  // True while the map is shown.
  bool Shown() const { return shown_; }

  // Later lines and texts use colour index `colour` (0..15 of the standard
  // PC palette; only the low four bits count).
  void SetDrawColour(int colour);
  // A straight line between the screen positions of a and b.
  void DrawMapLine(model::MapPoint a, model::MapPoint b);
  // DrawMapLine(p1, p2) for every node of the list, head first.
  void DrawLineList(const model::LineNode* list);
  // A line from each node's point to its next node's point, head first; a
  // chain of one node draws nothing.
  void DrawPolyline(const sight::ViewNode* chain);
  // For every sector in order: its walls list in `wallColour`, then its
  // portals list in `portalColour`. Leaves `portalColour` as the colour.
  void DrawAllSectors(const model::SectorTable& sectors, int wallColour, int portalColour);
  // `text` with its top left corner at pixel (x, y), in the current colour,
  // over what is there. The font has digits, "(", ")" and space.
  void DrawStatusText(int x, int y, std::string_view text);
  // Trace mode: shows the picture at once, then waits for a key and drops
  // it (Ctrl-C stays waiting for the next stop check). Returns the key (-1
  // when nothing could wait for one).
  int WaitForKey(platform::Keyboard& keyboard);

  // The screen position of map point p under the extents the display was
  // started with: MapMinX goes to x 0 and MapMaxX to x 600, MapMaxY to y 0
  // and MapMinY to y 460, each axis scaled on its own with truncating
  // integer division. An axis whose extents are equal is scaled as if its
  // span were 1.
  ScreenPoint ToScreen(model::MapPoint p) const;

  // The picture drawn so far (all black before the first start).
  const Canvas& canvas() const { return canvas_; }

 private:
  using Clock = std::chrono::steady_clock;

  void Begin(const model::SectorTable& sectors);
  void AfterDrawing();
  void Present(Clock::time_point now);
  void PollWindow();
  void WaitForWindowKey();
  void HoldForTest();
  void CloseWindow();

  bool shown_ = false;
  std::uint8_t colour_ = 15;
  model::MapExtents extents_;
  std::int32_t spanX_ = 1;
  std::int32_t spanY_ = 1;
  Canvas canvas_;
  std::unique_ptr<platform::Window> window_;
  platform::Keyboard* keyboard_ = nullptr;
  Clock::time_point nextPresent_{};
  Clock::time_point nextPoll_{};
};

}  // namespace zyk::display
