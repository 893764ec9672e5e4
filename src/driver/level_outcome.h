// What one level of a batch comes to: its table, its figures, its warnings, or its error.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "reject/table_check.h"
#include "wad/level_directory.h"

namespace zyk::driver {

struct LevelOutcome {
  wad::LevelMarker marker;
  // The finished REJECT lump's bytes.
  std::vector<std::uint8_t> table;
  std::int32_t sectors = 0;
  std::int64_t visiblePairs = 0;
  // Standard error's text of the level (its warnings).
  std::string warnings;
  double seconds = 0;
  // The report's length and pairs (from, to) in report order; reportLength
  // is kNoReport when the level asked for no report.
  std::int16_t reportLength = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> reported;
  // The SVG picture of the table (-PICTURE), or empty.
  std::string picture;
  // The check of the existing table (-CHECK).
  reject::TableCheck check;
  // The error that ended the level's work, if any.
  std::exception_ptr failure;
  bool done = false;
};

}  // namespace zyk::driver
