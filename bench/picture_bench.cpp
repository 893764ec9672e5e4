// Times the SVG picture of a level's REJECT table and prints its size.
//
// Usage: zyk_picture_bench WAD LEVEL OUT.svg [--runs N]   (a DOOM-format level)
//   Reads the level's lines and the REJECT lump the WAD holds (run zyk on a
//   copy first to picture zyk's own table), then N times (default 5) reads
//   the lines, builds the SVG and writes it to OUT.svg. Prints the sectors,
//   the lines, the size of the file in bytes, and the median and fastest
//   milliseconds of building the SVG and of the whole step with the write.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/run_end.h"
#include "display/svg_picture.h"
#include "model/level_lines.h"
#include "model/reject_matrix.h"
#include "platform/console.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

namespace {

using namespace zyk;

// The table of the level's REJECT lump (a short lump leaves the rest rejected).
model::RejectMatrix TableOfLump(const wad::InputWad& wad, std::int32_t n) {
  model::RejectMatrix table(n);
  std::vector<std::uint8_t> lump(static_cast<std::size_t>(table.LumpSize()), 0xFF);
  const std::int32_t size = std::min<std::int32_t>(wad.lumps().reject.size, table.LumpSize());
  if (size > 0) wad.source().ReadAt(wad.lumps().reject.pos, lump.data(), size, "lump REJECT");
  for (std::int32_t from = 0; from < n; ++from) {
    for (std::int32_t to = 0; to < n; ++to) {
      const std::uint64_t k = table.Index(from, to);
      if (((lump[k >> 3] >> (k & 7)) & 1) == 0) table.ClearRejected(from, to);
    }
  }
  return table;
}

int Bench(const std::string& path, const std::string& level, const std::string& out, int runs) {
  std::string ignored;
  platform::Console console(&ignored);
  wad::InputWad wad(console, path, false);
  wad::LumpName name = wad::MakeLumpName(level);
  wad.FindLevelMarker(name);
  wad.LocateLevelLumps(name);
  wad::LevelReader reader(wad, name, true);
  const model::RejectMatrix table = TableOfLump(wad, reader.SectorCount());
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
  };
  std::vector<double> built, total;
  std::size_t bytes = 0;
  std::size_t lineCount = 0;
  for (int run = 0; run < runs; ++run) {
    const Clock::time_point start = Clock::now();
    const std::vector<model::LevelLine> lines = model::ReadLevelLines(reader);
    const std::string svg = display::SvgPicture({lines, table, path, level, "default"});
    built.push_back(since(start));
    display::WriteSvgPicture(out, svg);
    total.push_back(since(start));
    bytes = svg.size();
    lineCount = lines.size();
  }
  std::sort(built.begin(), built.end());
  std::sort(total.begin(), total.end());
  std::printf("%s %s: %d sectors, %zu lines, %zu bytes\n", path.c_str(), level.c_str(),
              reader.SectorCount(), lineCount, bytes);
  std::printf("  lines and SVG: median %.1f ms, fastest %.1f ms\n", built[built.size() / 2],
              built.front());
  std::printf("  with the file written and synced: median %.1f ms, fastest %.1f ms\n",
              total[total.size() / 2], total.front());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--runs") == 0)) {
    std::fprintf(stderr, "usage: zyk_picture_bench WAD LEVEL OUT.svg [--runs N]\n");
    return 2;
  }
  const int runs = argc == 6 ? std::max(1, std::atoi(argv[5])) : 5;
  try {
    return Bench(argv[1], argv[2], argv[3], runs);
  } catch (const zyk::RunEnd& end) {
    std::fprintf(stderr, "%s", end.text().c_str());
    return 1;
  }
}
