// The in-memory 16-colour image: integer lines and a small bitmap font.
#include "display/canvas.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace zyk::display {

namespace {

// 8 x 8 glyphs, one byte per row, the leftmost pixel in the highest bit.
using Glyph = std::array<std::uint8_t, Canvas::kCharHeight>;

constexpr std::array<Glyph, 10> kDigitGlyphs = {{
    {0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00},  // 0
    {0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x7E, 0x00},  // 1
    {0x3C, 0x66, 0x06, 0x0C, 0x18, 0x30, 0x7E, 0x00},  // 2
    {0x3C, 0x66, 0x06, 0x1C, 0x06, 0x66, 0x3C, 0x00},  // 3
    {0x0C, 0x1C, 0x3C, 0x6C, 0x7E, 0x0C, 0x0C, 0x00},  // 4
    {0x7E, 0x60, 0x7C, 0x06, 0x06, 0x66, 0x3C, 0x00},  // 5
    {0x1C, 0x30, 0x60, 0x7C, 0x66, 0x66, 0x3C, 0x00},  // 6
    {0x7E, 0x06, 0x0C, 0x18, 0x30, 0x30, 0x30, 0x00},  // 7
    {0x3C, 0x66, 0x66, 0x3C, 0x66, 0x66, 0x3C, 0x00},  // 8
    {0x3C, 0x66, 0x66, 0x3E, 0x06, 0x0C, 0x38, 0x00},  // 9
}};
constexpr Glyph kOpenParenGlyph = {0x0C, 0x18, 0x30, 0x30, 0x30, 0x18, 0x0C, 0x00};
constexpr Glyph kCloseParenGlyph = {0x30, 0x18, 0x0C, 0x0C, 0x0C, 0x18, 0x30, 0x00};

// The glyph of `c`, or null for a character the font does not draw.
const Glyph* GlyphOf(char c) {
  if (c >= '0' && c <= '9') return &kDigitGlyphs[static_cast<std::size_t>(c - '0')];
  if (c == '(') return &kOpenParenGlyph;
  if (c == ')') return &kCloseParenGlyph;
  return nullptr;  // space, and characters the display never writes
}

}  // namespace

Canvas::Canvas() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

void Canvas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  MarkAllChanged();
}

void Canvas::Touch(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kWidth - 1);
  y1 = std::min(y1, kHeight - 1);
  if (x0 > x1 || y0 > y1) return;
  if (changed_.Empty()) {
    changed_ = {x0, y0, x1, y1};
    return;
  }
  changed_.x0 = std::min(changed_.x0, x0);
  changed_.y0 = std::min(changed_.y0, y0);
  changed_.x1 = std::max(changed_.x1, x1);
  changed_.y1 = std::max(changed_.y1, y1);
}

void Canvas::Plot(int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[static_cast<std::size_t>(y) * kWidth + x] = colour;
  Touch(x, y, x, y);
}

void Canvas::DrawLine(int x0, int y0, int x1, int y1, std::uint8_t colour) {
  // Always step from the end with the smaller x (then smaller y), so that
  // both directions of a line give the same pixels.
  if (x1 < x0 || (x1 == x0 && y1 < y0)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int top = std::min(y0, y1);
  const int bottom = std::max(y0, y1);
  if (x1 < 0 || x0 >= kWidth || bottom < 0 || top >= kHeight) return;  // wholly outside
  Touch(x0, top, x1, bottom);

  // Bresenham's algorithm over all octants with one error term.
  const int dx = x1 - x0;
  const int dy = -std::abs(y1 - y0);
  const int stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  int x = x0;
  int y = y0;
  for (;;) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) {
      pixels_[static_cast<std::size_t>(y) * kWidth + x] = colour;
    }
    if (x == x1 && y == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      ++x;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void Canvas::DrawText(int x, int y, std::string_view text, std::uint8_t colour) {
  for (const char c : text) {
    if (const Glyph* glyph = GlyphOf(c)) {
      for (int row = 0; row < kCharHeight; ++row) {
        const std::uint8_t bits = (*glyph)[static_cast<std::size_t>(row)];
        for (int col = 0; col < kCharWidth; ++col) {
          if (bits & (0x80 >> col)) Plot(x + col, y + row, colour);
        }
      }
    }
    x += kCharWidth;
  }
}

PixelRect Canvas::TakeChangedArea() { return std::exchange(changed_, PixelRect{}); }

void Canvas::MarkAllChanged() { changed_ = {0, 0, kWidth - 1, kHeight - 1}; }

}  // namespace zyk::display
