// The options of one run with their defaults, and where each value came from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zyk {

// Values of the settings that switch a limit off. They are the values the
// option files and the command line use for it, so they stay numbers.
// A length limit below 0: no limit.
inline constexpr std::int16_t kNoLengthLimit = -1;
// A door limit of this or more: no limit in practice (a path would need this
// many closed sectors), and closed sectors stay mergeable.
inline constexpr std::int16_t kNoDoorLimit = 1000;
// A report length of this or more: no report file.
inline constexpr std::int16_t kNoReport = 2000;
// The distance limit in map units when none is given.
inline constexpr std::int32_t kDefaultMaxDistance = 46000;

struct RunSettings {
  // Input WAD as found on disk, in full path form; empty until named.
  std::string inputName;
  // Output WAD in full path form; after parsing, inputName when none was named.
  std::string outputName;
  // True when the output names a different file than the input (the input
  // is then only read).
  bool separateOutput = false;
  // The level options in the order given (marker names, zero-padded).
  std::vector<std::array<char, 8>> levelNames;
  // -ALL: every level of the WAD, in directory order.
  bool allLevels = false;
  // -QUIET: only errors, warnings and the closing lines.
  bool quiet = false;
  // -CHECK: compare the level's existing REJECT with the table zyk
  // computes (sector by sector, as -PERFECT), and write nothing.
  bool check = false;
  // -PICTURE: the SVG file (in full path form) to draw the result into;
  // empty: none. A run over several levels puts each level's name before
  // the extension.
  std::string picturePath;
  // -HEXEN was given: the level must be a HEXEN level.
  bool hexenGiven = false;
  // The level being processed, zero-padded; all zero until one is chosen.
  std::array<char, 8> levelName{};
  // DOOM/Heretic linedefs (14 bytes) unless HEXEN (16 bytes).
  bool doomFormat = true;
  std::int16_t linedefSize = 14;
  // Search every sector on its own with all its walls (no preprocessing).
  bool perfect = false;
  // Do not show the map while the sweep works.
  bool noMap = false;
  // Longest sight path in sectors (the viewing sector counts 1); below 0
  // (kNoLengthLimit): none.
  std::int16_t lengthLimit = kNoLengthLimit;
  // Most closed sectors (doors) a sight path may pass; kNoDoorLimit and above: none.
  std::int16_t doorLimit = kNoDoorLimit;
  // Longest sight distance in map units from the source line.
  std::int32_t maxDistance = kDefaultMaxDistance;
  // The report file lists every pair first seen along a sight path of at
  // least this many sectors (option command REPORT); kNoReport and above:
  // no report file.
  std::int16_t reportLength = kNoReport;
  // Largest group of sectors that preprocessing merges.
  std::uint8_t preprocessLevel = 4;
  // Which values the command line gave; those win over the option files.
  bool preprocessGiven = false;
  bool doorGiven = false;
  bool lengthGiven = false;
  bool distanceGiven = false;
  // Directory of ZYK.CFG: the ZYK environment variable, else the program's
  // own directory (with its trailing separator), else empty.
  std::string configDir;
  // Directory (with trailing separator) and base name of the input WAD.
  std::string wadDir;
  std::string wadBaseName;
};

}  // namespace zyk
