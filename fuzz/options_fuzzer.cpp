// Fuzz target: the option-file reader fed text, against a small generated
// level; what the commands leave behind then goes through the rest of a run
// (preprocessing, compaction, the sweep, post-processing), as in the driver.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/run_settings.h"
#include "fuzz_file.h"
#include "model/compaction.h"
#include "model/model_builder.h"
#include "options/option_files.h"
#include "options/option_reader.h"
#include "platform/console.h"
#include "base/run_end.h"
#include "model/reject_matrix.h"
#include "rest_of_run.h"
#include "wad/input_wad.h"
#include "wad/level_reader.h"

namespace {

using zyk::fuzz::Bytes;
using zyk::fuzz::PutI16;

constexpr int kRooms = 8;

// Level E1M1: a strip of 64 x 64 rooms along x; room i is sector i and
// shares the two-sided line x = 64 (i + 1) with room i + 1; the last room is
// closed (floor = ceiling). One extra sidedef names sector -1 and one names
// sector 99, for the line commands' value checks.
Bytes StripWad() {
  Bytes vertexes, linedefs, sidedefs, sectors;
  for (int i = 0; i <= kRooms; ++i) {
    PutI16(vertexes, 64 * i);
    PutI16(vertexes, 0);
    PutI16(vertexes, 64 * i);
    PutI16(vertexes, 64);
  }
  auto sidedef = [&](int sector) {
    const int number = static_cast<int>(sidedefs.size() / 30);
    sidedefs.resize(sidedefs.size() + 28, 0);
    PutI16(sidedefs, sector);
    return number;
  };
  auto linedef = [&](int from, int to, int flags, int right, int left) {
    PutI16(linedefs, from);
    PutI16(linedefs, to);
    PutI16(linedefs, flags);
    PutI16(linedefs, 0);  // special
    PutI16(linedefs, 0);  // tag
    PutI16(linedefs, right);
    PutI16(linedefs, left);
  };
  auto bottom = [](int i) { return 2 * i; };
  auto top = [](int i) { return 2 * i + 1; };
  linedef(bottom(0), top(0), 1, sidedef(0), 0xFFFF);
  for (int i = 0; i < kRooms; ++i) {
    linedef(top(i), top(i + 1), 1, sidedef(i), 0xFFFF);
    linedef(bottom(i + 1), bottom(i), 1, sidedef(i), 0xFFFF);
    if (i + 1 < kRooms) linedef(top(i + 1), bottom(i + 1), 4, sidedef(i), sidedef(i + 1));
  }
  linedef(top(kRooms), bottom(kRooms), 1, sidedef(kRooms - 1), 0xFFFF);
  linedef(bottom(0), top(kRooms), 4, sidedef(-1), sidedef(99));
  for (int i = 0; i < kRooms; ++i) {
    PutI16(sectors, 0);
    PutI16(sectors, i == kRooms - 1 ? 0 : 128);
    sectors.resize(sectors.size() + 22, 0);
  }
  return zyk::fuzz::AssembleWad({
      {"E1M1", {}},
      {"LINEDEFS", linedefs},
      {"SIDEDEFS", sidedefs},
      {"VERTEXES", vertexes},
      {"SECTORS", sectors},
      {"REJECT", Bytes((kRooms * kRooms + 7) / 8, 0)},
  });
}

// The level, opened once for the whole fuzzing run.
struct Level {
  Level() : console(&text) {
    const Bytes wad = StripWad();
    file.Set(wad.data(), wad.size());
    input.emplace(console, file.path(), false);
    input->LocateLevelLumps(name);
    reader = std::make_unique<zyk::wad::LevelReader>(*input, name, true);
  }
  zyk::fuzz::MemoryFile file;
  std::string text;
  zyk::platform::Console console;
  zyk::wad::LumpName name{};
  std::optional<zyk::wad::InputWad> input;
  std::unique_ptr<zyk::wad::LevelReader> reader;
};

void Run(const Level& level, std::string_view optionText) {
  std::string text;
  zyk::platform::Console console(&text);
  zyk::RunSettings settings;
  settings.levelName = level.name;
  settings.noMap = true;
  auto sectors = zyk::model::BuildSectorTable(*level.reader, console);
  zyk::model::ReadLinedefs(*sectors, *level.reader, console);
  zyk::model::RejectMatrix matrix(sectors->Count());
  zyk::options::ForcedRejectPairs forced;
  zyk::options::OptionContext context{settings, *sectors, matrix, forced, *level.reader, console};
  zyk::options::ReaderState state;
  zyk::options::ReadOptionFile(context, state, "FUZZ.REJ", optionText);
  // The rest of the run, as the driver does it (no report file, no map).
  zyk::fuzz::RunRestOfRun(settings, *sectors, matrix, forced.pairs);
}

}  // namespace

// One sweeping thread, so that a finding never depends on thread timing to
// be reproduced; set ZYK_THREADS to fuzz the parallel sweep.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZYK_THREADS", "1", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Level level;
  try {
    Run(level, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
