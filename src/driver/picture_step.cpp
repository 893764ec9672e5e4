// The picture of a level's table, with its title texts.
#include "driver/picture_step.h"

#include <vector>

#include "display/svg_picture.h"
#include "model/level_lines.h"
#include "platform/files.h"

namespace zyk::driver {

std::string PicturePath(const RunSettings& settings, const std::string& level, bool severalLevels) {
  // One level uses the -PICTURE path as given. With several, display::PicturePathForLevel gives
  // each level its own file so that they do not overwrite one another.
  if (!severalLevels) return settings.picturePath;
  return display::PicturePathForLevel(settings.picturePath, level);
}

std::string PictureOf(LevelWork& work) {
  const RunSettings& settings = work.settings();
  // Without -PICTURE, the level's lines are never read and the empty result makes WritePicture do
  // nothing.
  if (settings.picturePath.empty()) return {};
  const std::vector<model::LevelLine> lines = model::ReadLevelLines(work.reader());
  const platform::PathParts wad = platform::SplitPath(settings.inputName);
  // The titles are the WAD's file name with its extension, the level's name, and the search mode.
  // A check forces -PERFECT on, so a check's picture always says "-PERFECT".
  const display::PictureInput input{lines, work.matrix(), wad.base + wad.ext, work.Name(),
                                    settings.perfect ? "-PERFECT" : "default"};
  return display::SvgPicture(input);
}

void WritePicture(const RunSettings& settings, const std::string& level, bool severalLevels,
                  const std::string& svg) {
  // An empty picture writes no file, even when a path is set.
  if (svg.empty()) return;
  display::WriteSvgPicture(PicturePath(settings, level, severalLevels), svg);
}

}  // namespace zyk::driver
