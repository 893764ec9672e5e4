// Fuzz target: the option-file reader fed text, against a small generated
// level; what the commands leave behind then goes through the rest of a run
// (preprocessing, compaction, the sweep, post-processing), as in the driver.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/run_end.h"
#include "base/run_settings.h"
#include "model/reject_matrix.h"
#include "options/option_files.h"
#include "options/option_reader.h"
#include "platform/console.h"
#include "rest_of_run.h"
#include "support/level_loader.h"

namespace {

constexpr int kRooms = 8;

// Level E1M1: a row of 64 x 64 rooms along x (RowOfRooms); room i is sector
// i and shares linedef 3 i + 2 with room i + 1; the last room is closed
// (floor = ceiling). Linedef 25, the last, crosses the row from (0, 0) to
// (512, 64) with a sidedef naming sector -1 on its right and one naming
// sector 99 on its left, for the line commands' value checks.
zyk::test::Bytes StripWad() {
  zyk::test::LevelBuilder level = zyk::test::RowOfRooms(kRooms);
  level.CloseSector(kRooms - 1);
  level.AddLine({0, 0}, {64 * kRooms, 64}, -1, 99);
  return zyk::test::OneLevelWad(level, "E1M1");
}

// The level, opened once for the whole fuzzing run.
const zyk::test::OpenLevel& TheLevel() {
  static const zyk::test::OpenLevel level(StripWad());
  return level;
}

void Run(const zyk::test::OpenLevel& level, std::string_view optionText) {
  std::string text;
  zyk::platform::Console console(&text);
  zyk::RunSettings settings;
  settings.levelName = level.levelName();
  settings.noMap = true;
  auto sectors = level.BuildModel().sectors;
  zyk::model::RejectMatrix matrix(sectors->Count());
  zyk::options::ForcedRejectPairs forced;
  zyk::options::OptionContext context{settings, *sectors, matrix, forced, level.reader(), console};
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
  const zyk::test::OpenLevel& level = TheLevel();
  try {
    Run(level, std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const zyk::RunEnd&) {
  }
  return 0;
}
