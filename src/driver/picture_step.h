// Drawing a level's finished table into the SVG picture that -PICTURE asks for.
#pragma once

#include <string>

#include "driver/level_work.h"

namespace zyk::driver {

// The SVG picture of the level's finished table; empty when no picture was
// asked for.
std::string PictureOf(LevelWork& work);

// Writes `svg` to the picture file of `level`: -PICTURE's file in a run over
// one level, with the level's name before the extension in a run over
// several. Does nothing for an empty picture.
void WritePicture(const RunSettings& settings, const std::string& level, bool severalLevels,
                  const std::string& svg);

// The file the picture of `level` goes to.
std::string PicturePath(const RunSettings& settings, const std::string& level, bool severalLevels);

}  // namespace zyk::driver
