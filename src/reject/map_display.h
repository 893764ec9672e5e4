// Drawing the level and the search while the sweep works.
#pragma once

#include <string>
#include <string_view>

#include "model/line_node.h"
#include "model/map_point.h"
#include "model/sector_table.h"
#include "sight/view_node.h"

namespace zyk::platform {
class Keyboard;
}

namespace zyk::reject {

// The map display of one run. Every drawing call is made only while Shown()
// is true; callers test it first so that a run without the map pays nothing.
class MapDisplay {
 public:
  MapDisplay() = default;
  MapDisplay(const MapDisplay&) = delete;
  MapDisplay& operator=(const MapDisplay&) = delete;

  // Opens the map window and draws every sector; false when no window can
  // be opened (the run then goes on without the map).
  bool Start(const model::SectorTable& sectors, const std::string& configDir,
             platform::Keyboard& keyboard);
  // Closes the window; does nothing when it is not open.
  void Close();

  // True while the map is shown.
  bool Shown() const { return shown_; }

  void SetDrawColour(int colour);
  void DrawMapLine(model::MapPoint a, model::MapPoint b);
  void DrawLineList(const model::LineNode* list);
  void DrawPolyline(const sight::ViewNode* chain);
  void DrawAllSectors(const model::SectorTable& sectors, int wallColour, int portalColour);
  void DrawStatusText(int x, int y, std::string_view text);
  // Trace mode: waits for a key and drops it.
  void WaitForKey(platform::Keyboard& keyboard);

 private:
  bool shown_ = false;
};

}  // namespace zyk::reject
