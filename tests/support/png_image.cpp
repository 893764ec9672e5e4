// A small PNG reader for the rendering tests: chunks, zlib inflate and the five row filters.
#include "support/png_image.h"

#include <algorithm>
#include <cstdlib>

#include "support/wad_builder.h"

#ifdef ZYK_HAVE_ZLIB
#include <zlib.h>
#endif

namespace zyk::test {

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// The Paeth predictor returns whichever of left a, up b and upper-left c is nearest to a+b-c, ties
// going to a, then b; for a=10, b=20, c=15, p=15 gives pa=5, pb=5, pc=0, so c.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filter of every row in place; `raw` holds rows of 1 + stride bytes.
bool Unfilter(std::vector<std::uint8_t>& raw, int height, std::size_t stride, int bpp) {
  // Row y starts at y*(stride+1) with its filter byte, and its data is row[1..stride]; rows go top
  // down because each row predicts from the row above after that row is already unfiltered.
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = raw.data() + y * (stride + 1);
    const std::uint8_t* up = y > 0 ? row - (stride + 1) : nullptr;
    const int filter = row[0];
    // Filter types run 0 to 4; any other byte makes the whole image data bad.
    if (filter > 4) return false;
    for (std::size_t i = 0; i < stride; ++i) {
      // a is the same channel of the pixel to the left, bpp bytes back; in the first pixel a and c
      // are 0, and on the first row b and c are 0.
      const int a = i >= static_cast<std::size_t>(bpp) ? row[1 + i - bpp] : 0;
      const int b = up != nullptr ? up[1 + i] : 0;
      const int c = up != nullptr && i >= static_cast<std::size_t>(bpp) ? up[1 + i - bpp] : 0;
      const int add = filter == 1   ? a
                      : filter == 2 ? b
                      : filter == 3 ? (a + b) / 2
                      : filter == 4 ? Paeth(a, b, c)
                                    : 0;
      // The cast wraps the sum modulo 256, as the filters require; the average filter rounds
      // (a+b)/2 down.
      row[1 + i] = static_cast<std::uint8_t>(row[1 + i] + add);
    }
  }
  return true;
}

}  // namespace

std::string ReadPng(const std::string& path, PngImage* image) {
#ifndef ZYK_HAVE_ZLIB
  (void)path;
  (void)image;
  return "the tests were built without zlib";
#else
  const Bytes file = ReadFile(path);
  static const std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
    return "not a PNG file: " + path;
  }
  Bytes compressed;
  int bpp = 0;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence 12 bytes beside
  // the data; the CRC is not checked.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = BigEndian32(&file[at]);
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const std::uint8_t* data = &file[at + 8];
    if (at + 12 + length > file.size()) return "a PNG chunk runs past the end of the file";
    if (type == "IHDR") {
      image->width = static_cast<int>(BigEndian32(data));
      image->height = static_cast<int>(BigEndian32(data + 4));
      // IHDR bytes 8, 9 and 12 are the bit depth, the colour type (2 for RGB, 6 for RGBA) and the
      // interlace method.
      if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0) {
        return "not an 8-bit RGB or RGBA PNG without interlacing";
      }
      bpp = data[9] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // The data of all IDAT chunks, in file order, forms one zlib stream.
      compressed.insert(compressed.end(), data, data + length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (bpp == 0) return "no IHDR chunk";
  const std::size_t stride = static_cast<std::size_t>(image->width) * bpp;
  // The buffer holds exactly one filter byte plus stride bytes per row, e.g. 21 bytes for a 2 by 3
  // RGB image; a stream that inflates to fewer bytes fails the rawSize check.
  std::vector<std::uint8_t> raw((stride + 1) * image->height);
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, compressed.data(), compressed.size()) != Z_OK ||
      rawSize != raw.size() || !Unfilter(raw, image->height, stride, bpp)) {
    return "bad PNG image data";
  }
  // Filling with 255 first gives RGB images an opaque alpha, since only bpp bytes of each pixel
  // are copied.
  image->rgba.assign(static_cast<std::size_t>(image->width) * image->height * 4, 255);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const std::uint8_t* from = &raw[y * (stride + 1) + 1 + static_cast<std::size_t>(x) * bpp];
      std::uint8_t* to = &image->rgba[(static_cast<std::size_t>(y) * image->width + x) * 4];
      for (int k = 0; k < bpp; ++k) to[k] = from[k];
    }
  }
  return "";
#endif
}

}  // namespace zyk::test
