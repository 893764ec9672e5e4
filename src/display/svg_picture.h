// A picture of a level's REJECT table as a standalone SVG file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/level_lines.h"
#include "model/reject_matrix.h"

namespace zyk::display {

// What the picture shows: the level's lines as read from its records
// (model::ReadLevelLines; the sector table after preparation has lost
// lines and merged sectors), the finished table, and the texts of its
// title. The picture has table.SectorCount() sectors; lines naming other
// sectors are drawn but fill nothing.
struct PictureInput {
  std::span<const model::LevelLine> lines;
  const model::RejectMatrix& table;
  std::string wadName;    // as the user named the WAD
  std::string levelName;  // "MAP12", "E1M1"
  std::string mode;       // "-PERFECT" or "default"
};

// Where the map lies in the picture. The map's bounding box (of every line,
// widened by a margin) is scaled to fit a square of kMapSide pixels, north
// up, its top left corner at (MapLeft(), MapTop()).
class PictureLayout {
 public:
  static constexpr std::int32_t kMapSide = 1000;

  explicit PictureLayout(std::span<const model::LevelLine> lines);

  // Size of the whole picture in pixels (title, map, legend).
  std::int32_t Width() const;
  std::int32_t Height() const;
  std::int32_t MapLeft() const;
  std::int32_t MapTop() const;
  std::int32_t MapWidth() const { return mapWidth_; }
  std::int32_t MapHeight() const { return mapHeight_; }
  std::int32_t LegendTop() const { return MapTop() + mapHeight_ + 20; }

  // The picture position, in pixels, of map point (x, y).
  double PixelX(double x) const;
  double PixelY(double y) const;

  // The map rectangle in map units with y negated (SVG y grows downwards):
  // the viewBox of the map.
  std::int32_t BoxX() const { return boxX_; }
  std::int32_t BoxY() const { return boxY_; }
  std::int32_t BoxWidth() const { return boxWidth_; }
  std::int32_t BoxHeight() const { return boxHeight_; }
  // `pixels` hundredths of a pixel in hundredths of a map unit.
  std::int64_t MapHundredths(std::int64_t pixels) const;

 private:
  std::int32_t boxX_ = 0;
  std::int32_t boxY_ = 0;
  std::int32_t boxWidth_ = 1;
  std::int32_t boxHeight_ = 1;
  std::int32_t mapWidth_ = 1;
  std::int32_t mapHeight_ = 1;
};

// The SVG document of the picture: a title naming the WAD, the level, the
// mode and the share of rejected pairs; every sector filled, from its
// boundary loops (model::SectorOutlines) with the even-odd rule so that
// holes stay open, in the HeatColour of its ViewerCount on a scale up to
// the largest count; a sector whose lines do not close drawn as its lines
// in that colour; one-sided lines dark over them, two-sided lines light;
// a legend of the colour scale. A script inside the file (nothing is
// fetched) shows, while the pointer is on a sector, the sectors it sees and
// those it does not, with the counts in a line under the title. The rows of
// the table are held once, in base64. Coordinates are whole map units; the
// same input gives the same bytes.
std::string SvgPicture(const PictureInput& input);

// Writes `svg` to `path` as a whole: into a new file beside it, renamed over
// it at the end (platform::ReplacementFile), so a failed write leaves no
// half picture. Every failure ends the run with a message naming the file.
void WriteSvgPicture(const std::string& path, std::string_view svg);

// The picture file of one level in a run over several: the level name put
// before the extension of the file name ("out/pic.svg", "MAP01" gives
// "out/pic.MAP01.svg"); a name without an extension gets ".MAP01" added.
std::string PicturePathForLevel(const std::string& path, const std::string& levelName);

}  // namespace zyk::display
