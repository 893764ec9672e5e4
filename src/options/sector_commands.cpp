// Settings, sector fields, merges and forced pairs from the option files.
#include "options/sector_commands.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "model/sector_ops.h"
#include "options/number_readers.h"

namespace zyk::options {

namespace {

// Most sources of one EXCLUDE or INCLUDE.
constexpr std::size_t kSourceListCapacity = 99;
// DOORS and DISTANCE values above these mean "no limit".
constexpr std::int16_t kDoorCeiling = kNoDoorLimit;
// DISTANCE and DOORS values are clamped to these at the end of SettingCommand.
constexpr std::int32_t kDistanceCeiling = kDefaultMaxDistance;

}  // namespace

// When the command line already gave the value (the xGiven flags), nothing is read. The rest of
// the line is skipped either way, so the value in the file is discarded. REPORT has no such flag
// and always reads.
void SettingCommand(Reader& reader, Keyword keyword) {
  RunSettings& settings = reader.context.settings;
  switch (keyword) {
    case Keyword::kDistance:
      if (!settings.distanceGiven) {
        // The field kind passed to ReadFreeInteger sets the allowed range; the narrower fields are
        // then cast to their storage types.
        settings.maxDistance = ReadFreeInteger(reader, IntegerField::kInt32, "DISTANCE");
      }
      break;
    case Keyword::kDoors:
      if (!settings.doorGiven) {
        settings.doorLimit =
            static_cast<std::int16_t>(ReadFreeInteger(reader, IntegerField::kInt16, "DOORS"));
      }
      break;
    case Keyword::kLength:
      if (!settings.lengthGiven) {
        settings.lengthLimit =
            static_cast<std::int16_t>(ReadFreeInteger(reader, IntegerField::kInt16, "LENGTH"));
      }
      break;
    case Keyword::kPreprocess:
      if (!settings.preprocessGiven) {
        settings.preprocessLevel =
            static_cast<std::uint8_t>(ReadFreeInteger(reader, IntegerField::kByte, "PREPROCESS"));
      }
      break;
    case Keyword::kReport:
      settings.reportLength =
          static_cast<std::int16_t>(ReadFreeInteger(reader, IntegerField::kInt16, "REPORT"));
      break;
    default:
      throw InternalError(60);
  }
  // SkipRestOfLine swallows the line end, so the line is counted here directly, since the main
  // loop will not see it.
  reader.scan.SkipRestOfLine();
  ++reader.state.lineNumber;
  // The ceilings hold for a command-line value too, once the command is met.
  if (keyword == Keyword::kDistance) {
    // The clamp runs after either source of the value, so a larger command-line DISTANCE or DOORS
    // is also lowered to the ceiling once this command appears.
    settings.maxDistance = std::min(settings.maxDistance, kDistanceCeiling);
  }
  if (keyword == Keyword::kDoors) settings.doorLimit = std::min(settings.doorLimit, kDoorCeiling);
  // This stands in for the INVERT lapse that EndLine would have done at the skipped line end.
  reader.state.invertPending = false;
}

// Nothing further is read; anything left on the line goes back to the main loop.
void SwitchCommand(Reader& reader, Keyword keyword) {
  if (keyword == Keyword::kPerfect) {
    reader.context.settings.perfect = true;
  } else {
    reader.context.settings.noMap = true;
  }
  reader.state.invertPending = false;
}

void GroupCommand(Reader& reader) {
  const std::int32_t target = ReadFreeInteger(reader, IntegerField::kInt32, "GROUP");
  // The upper bound is checked before the sign, so any target at or above the sector count gives
  // the range report.
  if (target >= reader.SectorCount()) throw reader.RangeError();
  if (target < 0) {
    throw reader.FileError("the GROUP target " + text::NumberText(target) +
                           " is negative; it must be a sector number.");
  }
  model::SectorTable& sectors = reader.context.sectors;
  // A target that an earlier GROUP merged is represented by the end of its
  // chain: merging into a merged record would give it lists again and could
  // make two sectors each other's representative.
  std::int32_t into = target;
  while (sectors[into].mergedInto != -1) into = sectors[into].mergedInto;
  // A listed sector equal to the chain end is skipped, so a sector is never merged into itself.
  // For example, GROUP 3 3 4 merges only 4.
  ForEachListed(reader, reader.SectorCount(), [&](std::int32_t s) {
    if (s != into) model::MergeSector(sectors, s, into);
  });
  reader.state.invertPending = false;
}

void SectorListCommand(Reader& reader, Keyword keyword) {
  model::SectorTable& sectors = reader.context.sectors;
  ForEachListed(reader, reader.SectorCount(), [&](std::int32_t s) {
    switch (keyword) {
      case Keyword::kNoDoors:
        // NODOORS clears isClosed, PROCESS clears mergeable, and TRACE sets trace, for each listed
        // sector.
        sectors[s].isClosed = false;
        break;
      case Keyword::kProcess:
        sectors[s].mergeable = false;
        break;
      case Keyword::kTrace:
        sectors[s].trace = true;
        break;
      default:
        throw InternalError(61);
    }
  });
  reader.state.invertPending = false;
}

void WindowCommand(Reader& reader, Keyword keyword) {
  const char* what = keyword == Keyword::kBlind ? "BLIND" : "SAFE";
  std::int32_t a = ReadFreeInteger(reader, IntegerField::kInt16, what);
  std::int32_t b = 0;
  // BAND is copied before the list is read; it decides whether a second bound is read and whether
  // the other end of the window is set.
  const bool band = reader.state.bandPending;
  if (band) {
    b = ReadFreeInteger(reader, IntegerField::kInt16, what);
    // With BAND the two bounds may come in either order: "30 10" is treated the same as "10 30".
    if (b < a) std::swap(a, b);
    // The window's other end is b + 1, which must still be a 16-bit value.
    if (b == INT16_MAX) {
      throw reader.FileError("the upper bound of BAND " + std::string(what) +
                             " must be below 32767.");
    }
  }
  const auto low = static_cast<std::int16_t>(a);
  // Without BAND, b stays 0 and past is 1, but past is then never stored.
  const auto past = static_cast<std::int16_t>(b + 1);
  const bool invert = reader.state.invertPending;
  model::SectorTable& sectors = reader.context.sectors;
  ForEachListed(reader, reader.SectorCount(), [&](std::int32_t s) {
    model::SectorRecord& r = sectors[s];
    // Which end of the window `low` is: the upper one unless inverted.
    LengthWindow& window = keyword == Keyword::kBlind ? r.sourceWindow : r.targetWindow;
    // Traced: BAND BLIND 10 30 sets upper 10 and lower 31; with INVERT it sets lower 10 and upper
    // 31. Without BAND only the one end is written.
    std::int16_t& lowEnd = invert ? window.lower : window.upper;
    std::int16_t& otherEnd = invert ? window.upper : window.lower;
    lowEnd = low;
    if (band) otherEnd = past;
    // Any sector given a window is marked not mergeable.
    r.mergeable = false;
  });
  reader.state.invertPending = false;
  // Both flags are used up by this command, whether or not it had a band.
  reader.state.bandPending = false;
}

void PairCommand(Reader& reader, Keyword keyword) {
  const std::int32_t count = reader.SectorCount();
  std::vector<std::int32_t> sources;
  // ReadFirstListNumber gives kListEnd for nothing, kListOpen for "(", or else a single source
  // sector.
  const std::int32_t first = ReadFirstListNumber(reader, count);
  if (first == kListEnd) throw reader.EmptyList();
  if (first == kListOpen) {
    while (!reader.scan.LineEnded()) {
      const std::int32_t s = ReadNextListNumber(reader, count);
      if (s == kListEnd) break;
      // The capacity is checked before each push, so the hundredth source fails.
      if (sources.size() == kSourceListCapacity) {
        throw reader.FileError("more than 99 source sectors in one list.");
      }
      sources.push_back(s);
    }
  } else {
    sources.push_back(first);
  }
  // An empty "( )" list reaches here with no sources.
  if (sources.empty()) throw reader.EmptyList();

  model::SectorTable& sectors = reader.context.sectors;
  ForcedRejectPairs& forced = reader.context.forced;
  // The target list follows the sources. Each target is marked not mergeable, whether the command
  // is INCLUDE or EXCLUDE.
  ForEachListed(reader, count, [&](std::int32_t t) {
    sectors[t].mergeable = false;
    for (const std::int32_t s : sources) {
      if (keyword == Keyword::kInclude) {
        // INCLUDE clears the pair in the matrix at once; EXCLUDE only records it in forced.
        reader.context.matrix.ClearRejected(s, t);
        continue;
      }
      // The capacity is checked before each pair, so one EXCLUDE can fail partway after recording
      // some of its pairs.
      if (forced.pairs.size() == ForcedRejectPairs::kCapacity) {
        throw reader.FileError("more than 10100 sector pairs are excluded.");
      }
      forced.pairs.emplace_back(s, t);
    }
  });
}

}  // namespace zyk::options
