// Choosing the levels to process, with messages that name them.
#include "driver/level_selection.h"

#include <string>

#include "base/run_end.h"

namespace zyk::driver {

namespace {

// The names are joined by single spaces with none at the end; markers MAP01 and MAP02 give "MAP01
// MAP02".
std::string LevelList(const std::vector<wad::LevelMarker>& markers) {
  std::string list;
  for (const wad::LevelMarker& m : markers) {
    if (!list.empty()) list += ' ';
    list += wad::LumpNameText(m.name);
  }
  return list;
}

// A linear search that returns the first marker with this exact name, or null when there is none.
const wad::LevelMarker* Find(const std::vector<wad::LevelMarker>& markers,
                             const wad::LumpName& name) {
  for (const wad::LevelMarker& m : markers) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

}  // namespace

std::vector<wad::LevelMarker> SelectLevels(const RunSettings& settings, const wad::InputWad& wad) {
  const std::vector<wad::LevelMarker> markers = wad::ListLevelMarkers(wad);
  if (markers.empty()) {
    Lines lines;
    lines << "Error: " + wad.source().Name() + " holds no level (no ExMy or MAPxy marker).";
    throw Failure(lines);
  }
  // -ALL wins over any named levels. With neither, only the WAD's first marker is processed.
  if (settings.allLevels) return markers;
  if (settings.levelNames.empty()) return {markers.front()};
  std::vector<wad::LevelMarker> chosen;
  // Names are looked up in the order given, and a name given twice is chosen twice. The first
  // missing name ends the run before later names are checked.
  for (const wad::LumpName& name : settings.levelNames) {
    const wad::LevelMarker* found = Find(markers, name);
    if (found == nullptr) {
      Lines lines;
      lines << "Directory entry: " + wad::LumpNameText(name) + " was not found";
      lines << "in file: " + wad.source().Name();
      lines << "The levels in this file: " + LevelList(markers);
      throw Failure(lines);
    }
    chosen.push_back(*found);
  }
  return chosen;
}

}  // namespace zyk::driver
