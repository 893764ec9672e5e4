// The colour indexes of the standard PC palette that the map display draws with.
#pragma once

namespace zyk::display {

enum PcColour : int {
  kBlack = 0,
  kBlue = 1,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

}  // namespace zyk::display
