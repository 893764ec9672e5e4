// Map display: not available yet, so the map is never shown.
#include "reject/map_display.h"

#include "platform/keyboard.h"

namespace zyk::reject {

// Always reports that no window could be opened, so shown_ stays false and every drawing call
// below does nothing.
bool MapDisplay::Start(const model::SectorTable&, const std::string&, platform::Keyboard&) {
  return false;
}
void MapDisplay::Close() { shown_ = false; }
void MapDisplay::SetDrawColour(int) {}
void MapDisplay::DrawMapLine(model::MapPoint, model::MapPoint) {}
void MapDisplay::DrawLineList(const model::LineNode*) {}
void MapDisplay::DrawPolyline(const sight::ViewNode*) {}
void MapDisplay::DrawAllSectors(const model::SectorTable&, int, int) {}
void MapDisplay::DrawStatusText(int, int, std::string_view) {}
// Waits for a key even without the map, so trace mode still pauses.
void MapDisplay::WaitForKey(platform::Keyboard& keyboard) { keyboard.WaitForKeyAndDiscard(); }

}  // namespace zyk::reject
