// Progress texts and closing statistics on the console.
#include "display/progress.h"

#include "base/run_end.h"
#include "base/text.h"
#include "platform/console.h"

namespace zyk::display {

// The carriage return starts the line over, the fifty spaces blank out whatever a longer earlier
// text left behind, and the fifty backspaces bring the cursor back to just after the number, where
// the dots of ThirdSectorLookedInto follow.
void ProgressLine::SourceLineStarted(std::int32_t sector, model::MapPoint, model::MapPoint) {
  console_.Write("\rCurrent Sector: " + text::NumberText(sector) + std::string(50, ' ') +
                 std::string(50, '\b'));
}

// The space and backspace leave the cursor on the blank just after the dot, so the next dot
// overwrites that blank.
void ProgressLine::ThirdSectorLookedInto() { console_.Write(". \b"); }

std::string SectorCountLine(std::int32_t sectorCount) {
  return "Total number of sectors to process: " + text::NumberText(sectorCount) + ".";
}

void WritePostProcessingBar(platform::Console& console, std::int32_t sectorsSize) {
  if (!console.IsTerminal()) {
    console.Write("Post processing [");
    return;
  }
  console.ClearScreen();
  // Example: 2600 sectors give 2600 / 1300 + 1 = 3 spaces. The carriage return and the repeated
  // start put the cursor on the first space, so the dots fill the bar from the left up to the
  // bracket already written.
  console.Write("Post processing [" + text::Spaces(sectorsSize / 1300 + 1) +
                "]\rPost processing [");
}

void EndPostProcessingBar(platform::Console& console) {
  // On a terminal the closing bracket was written with the empty bar, so only the log form still
  // needs it.
  if (!console.IsTerminal()) console.Write("]");
}

std::int64_t RejectedPairCount(std::int32_t sectorCount, std::int64_t visiblePairs) {
  const std::int64_t n = sectorCount;
  // Widening to 64 bits first keeps n * n from overflowing for large sector counts. Example: 10
  // sectors with 37 visible pairs give 100 - 37 = 63.
  return n * n - visiblePairs;
}

std::int64_t Efficiency(std::int32_t sectorCount, std::int64_t visiblePairs) {
  const std::int64_t n = sectorCount;
  if (n == 0) return 0;
  // Dividing by n twice rounds down. Example: 3 sectors with 4 visible pairs give 5 * 100 / 3 / 3
  // = 166 / 3 = 55.
  return RejectedPairCount(sectorCount, visiblePairs) * 100 / n / n;
}

void WriteClosingOutput(platform::Console& console, std::int32_t sectorCount,
                        std::int64_t visiblePairs) {
  console.Tone();
  console.PrintResultLine("");
  console.PrintResultLine("ZYK v 2.3 processing finished");
  console.PrintResultLine("Questions, Comments and problems should be mailed to:");
  console.PrintResultLine(std::string("  ") + kContactLine);
  console.PrintResultLine("");
  console.WriteResult("Number of 1's set in the reject map: ");
  console.PrintResultLine(text::NumberText(RejectedPairCount(sectorCount, visiblePairs)));
  console.PrintResultLine("");
  console.WriteResult("Efficiency: " + text::NumberText(Efficiency(sectorCount, visiblePairs)) +
                      "%\n\r");
  console.PrintResultLine("");
  console.Flush();
}

}  // namespace zyk::display
