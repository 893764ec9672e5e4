// Test helper: the pixels of a PNG file (8-bit RGB or RGBA, not interlaced), read with zlib.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zyk::test {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes per pixel, rows top down
  // Red, green, blue and alpha of pixel (x, y).
  const std::uint8_t* Pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

// Reads `path` into *image; returns "" or what went wrong (a file that
// cannot be read, a kind of PNG this reader does not take, a build
// without zlib).
std::string ReadPng(const std::string& path, PngImage* image);

}  // namespace zyk::test
