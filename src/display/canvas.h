// A 640 x 480 image of 16-colour indexes in memory: lines, texts and the changed area.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zyk::display {

// A rectangle of pixels, both corners included; empty when x0 > x1.
struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = -1;
  int y1 = -1;

  bool Empty() const { return x0 > x1 || y0 > y1; }
};

// The picture the map display draws into. Pixels hold colour indexes 0..15
// of the standard PC palette, row by row, (0, 0) at the top left. Every
// drawing operation clips to the image and widens the changed area, which
// whoever shows the image collects with TakeChangedArea.
class Canvas {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  // Every character of DrawText takes a cell of this size.
  static constexpr int kCharWidth = 8;
  static constexpr int kCharHeight = 8;

  // An all-black image (colour 0).
  Canvas();

  // Sets every pixel to colour 0.
  void Clear();
  // Sets one pixel; a position outside the image is ignored.
  void Plot(int x, int y, std::uint8_t colour);
  // A straight line from (x0, y0) to (x1, y1), both ends included, by an
  // integer line algorithm. Drawing the line in the other direction sets
  // the same pixels, so drawing it again in black erases it exactly.
  void DrawLine(int x0, int y0, int x1, int y1, std::uint8_t colour);
  // `text` with the top left corner of its first cell at (x, y); only the
  // glyph pixels are set (no background). The font knows the digits, "(",
  // ")" and space; any other character leaves its cell untouched.
  void DrawText(int x, int y, std::string_view text, std::uint8_t colour);

  // Colour index at (x, y), which must lie inside the image.
  std::uint8_t Pixel(int x, int y) const { return pixels_[y * kWidth + x]; }
  // kWidth * kHeight colour indexes, row by row; valid while the canvas lives.
  const std::uint8_t* Pixels() const { return pixels_.data(); }

  // The area changed since the last call (empty when nothing changed).
  PixelRect TakeChangedArea();
  // Marks the whole image as changed.
  void MarkAllChanged();

 private:
  void Touch(int x0, int y0, int x1, int y1);

  std::vector<std::uint8_t> pixels_;
  PixelRect changed_;
};

}  // namespace zyk::display
