// The options of one run with their defaults, and where each value came from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zyk {

struct RunSettings {
  // Input WAD as found on disk, in full path form; empty until named.
  std::string inputName;
  // Output WAD in full path form; after parsing, inputName when none was named.
  std::string outputName;
  // True when the output names a different file than the input (the input
  // is then only read).
  bool separateOutput = false;
  // Level marker name, zero-padded; all zero: no level option given.
  std::array<char, 8> levelName{};
  // DOOM/Heretic linedefs (14 bytes) unless -HEXEN (16 bytes).
  bool doomFormat = true;
  std::int16_t linedefSize = 14;
  // Search every sector on its own with all its walls (no preprocessing).
  bool perfect = false;
  // Do not show the map while the sweep works.
  bool noMap = false;
  // Longest sight path in sectors (the viewing sector counts 1); -1: none.
  std::int16_t lengthLimit = -1;
  // Most closed sectors (doors) a sight path may pass; 1000 and above: none.
  std::int16_t doorLimit = 1000;
  // Longest sight distance in map units from the source line.
  std::int32_t maxDistance = 46000;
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
