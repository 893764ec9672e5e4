// The windows of sight-path lengths that the option commands BLIND and SAFE give a sector.
#pragma once

#include <cstdint>

namespace zyk {

// A window of path lengths (lower, upper], counted in sectors with the
// viewing sector as 1. Each end may be unset. A window whose lower end is
// not below its upper end wraps round: it holds the lengths up to `upper`
// and those beyond `lower` (what INVERT asks for). The ends keep the 16-bit
// values of the option files.
struct LengthWindow {
  static constexpr std::int16_t kUnset = -1;
  std::int16_t lower = kUnset;
  std::int16_t upper = kUnset;

  bool IsSet() const { return lower != kUnset || upper != kUnset; }
};

// True when a pair may be marked at `length` for the target side's window:
// an unset upper end passes every length beyond the lower end (or every
// length when both are unset).
inline bool TargetWindowPasses(const LengthWindow& w, int length) {
  if (w.upper == LengthWindow::kUnset) return w.lower == LengthWindow::kUnset || w.lower < length;
  if (w.lower < w.upper) return w.lower < length && length <= w.upper;
  return length <= w.upper || w.lower < length;
}

// The same for the viewing sector's own window, where an unset lower end
// passes every length.
inline bool SourceWindowPasses(const LengthWindow& w, int length) {
  if (w.lower == LengthWindow::kUnset) return true;
  if (w.lower < w.upper) return w.lower < length && length <= w.upper;
  return length <= w.upper || w.lower < length;
}

// True when the viewing sector's window ends every sight path at
// `pathLength` sectors: its upper end is that length and the window does
// not wrap round.
inline bool PathEndsAt(const LengthWindow& source, int pathLength) {
  return source.upper == pathLength && source.lower <= source.upper;
}

}  // namespace zyk
