// Formatting the results of a REJECT check.
#include "display/check_lines.h"

#include <algorithm>
#include <cstdio>

#include "display/batch_lines.h"
#include "model/sector_locator.h"

namespace zyk::display {

namespace {

std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string PadRight(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// The rejected share of n * n pairs in percent with one decimal.
std::string Share(std::int64_t rejected, std::int64_t pairs) {
  // A check of zero pairs prints 0.0% instead of dividing by zero.
  char text[32];
  std::snprintf(
      text, sizeof text, "%.1f%%",
      pairs == 0 ? 0.0 : 100.0 * static_cast<double>(rejected) / static_cast<double>(pairs));
  return text;
}

// "1 pair" or "1,234 pairs".
std::string PairCount(std::int64_t n) { return GroupedNumber(n) + (n == 1 ? " pair" : " pairs"); }

// ShortLump is tested before LongLump, and each branch subtracts the smaller size from the larger,
// so the byte difference it prints is never negative.
std::string SizeLine(const reject::TableCheck& c) {
  const std::string actual = "  REJECT lump: " + GroupedNumber(c.actualBytes) + " bytes";
  if (c.ShortLump()) {
    return actual + ", expected " + GroupedNumber(c.expectedBytes) + ": " +
           GroupedNumber(c.expectedBytes - c.actualBytes) +
           " bytes short; their pairs read as visible\n";
  }
  if (c.LongLump()) {
    return actual + ", expected " + GroupedNumber(c.expectedBytes) + ": " +
           GroupedNumber(c.actualBytes - c.expectedBytes) + " bytes more than needed, not read\n";
  }
  return actual + ", as expected\n";
}

std::string UnsafeLines(const reject::TableCheck& c, bool reportFile, int shown) {
  std::string text = "  " + GroupedNumber(c.unsafe) + " unsafe " +
                     (c.unsafe == 1 ? "pair" : "pairs") +
                     ": rejected although a sight line joins them\n";
  // A negative `shown` is treated as 0. For example, with 12 witnesses and shown 5, five lines
  // follow the heading and then "... 7 more". The heading counts c.unsafe, while the listed lines
  // come from c.unsafePairs.
  const std::size_t count =
      std::min(c.unsafePairs.size(), static_cast<std::size_t>(std::max(shown, 0)));
  for (std::size_t i = 0; i < count; ++i) text += "    " + WitnessText(c.unsafePairs[i]) + "\n";
  if (c.unsafePairs.size() > count) {
    text += "    ... " + GroupedNumber(static_cast<std::int64_t>(c.unsafePairs.size() - count)) +
            " more" +
            (reportFile ? ", all listed in the report file\n" : " (a report file lists all)\n");
  }
  return text;
}

}  // namespace

std::string MapCoordinate(std::int64_t fine) {
  const bool negative = fine < 0;
  // The magnitude is taken in unsigned arithmetic, so even the most negative int64 negates without
  // overflow.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(fine) : static_cast<std::uint64_t>(fine);
  const std::uint64_t scale = static_cast<std::uint64_t>(model::kFineScale);
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / scale);
  std::uint64_t fraction = magnitude % scale;
  // The fraction digits are produced by long division: a fraction of half the scale, times 10, is
  // five scales, which gives digit 5 and a remainder of 0, so the text ends in ".5".
  if (fraction != 0) {
    text += '.';
    // Each digit: the fraction times 10, whole part out; ends since the scale is a power of 2.
    while (fraction != 0) {
      fraction *= 10;
      text += static_cast<char>('0' + fraction / scale);
      fraction %= scale;
    }
  }
  return text;
}

std::string WitnessText(const reject::Witness& w) {
  return std::to_string(w.from) + " -> " + std::to_string(w.to) + "  (" + MapCoordinate(w.a.x) +
         "," + MapCoordinate(w.a.y) + ")-(" + MapCoordinate(w.b.x) + "," + MapCoordinate(w.b.y) +
         ")";
}

std::string CheckBlock(const std::string& level, const reject::TableCheck& c, bool reportFile,
                       int shown) {
  // The lines come in a fixed order: sector count, lump size, unsafe pairs with witnesses,
  // possibly unsafe pairs, pairs left on the table, the two rejected shares, and the verdict taken
  // from c.Unsafe().
  std::string text = "REJECT check of " + level + ", " + GroupedNumber(c.sectors) +
                     (c.sectors == 1 ? " sector\n" : " sectors\n");
  text += SizeLine(c);
  text += UnsafeLines(c, reportFile, shown);
  text += "  " + PairCount(c.possiblyUnsafe) +
          " possibly unsafe: rejected, seen by the search, no witness found\n";
  text += "  " + PairCount(c.leftOnTable) + " left on the table: visible here, rejected by zyk\n";
  text += "  Rejected: " + Share(c.existingRejected, c.Pairs()) + " in the lump, " +
          Share(c.zykRejected, c.Pairs()) + " by zyk\n";
  text += c.Unsafe() ? "  Verdict: UNSAFE\n" : "  Verdict: OK\n";
  return text;
}

std::string CheckVerdictLine(const std::string& level, const reject::TableCheck& c) {
  // The share in the lump comes before the share zyk would reject, joined by " -> ". Both are
  // taken over the same c.Pairs().
  std::string line = PadRight(level, 8) + PadRight(c.Unsafe() ? "UNSAFE" : "OK", 7) +
                     PadLeft(GroupedNumber(c.unsafe), 8) + " unsafe" +
                     PadLeft(GroupedNumber(c.possiblyUnsafe), 9) + " possibly unsafe" +
                     PadLeft(GroupedNumber(c.leftOnTable), 11) + " left   " +
                     Share(c.existingRejected, c.Pairs()) + " -> " +
                     Share(c.zykRejected, c.Pairs());
  if (c.ShortLump()) line += "   short lump";
  if (c.LongLump()) line += "   long lump";
  return line + "\n";
}

std::string CheckTotalLine(std::span<const reject::TableCheck> levels, double seconds) {
  // Counts the levels whose Unsafe() holds and sums c.unsafe over all levels; "all OK" is printed
  // only when no level is unsafe.
  std::int64_t unsafeLevels = 0;
  std::int64_t unsafePairs = 0;
  for (const reject::TableCheck& c : levels) {
    unsafeLevels += c.Unsafe() ? 1 : 0;
    unsafePairs += c.unsafe;
  }
  char time[32];
  std::snprintf(time, sizeof time, "%.2f s", seconds);
  return GroupedNumber(static_cast<std::int64_t>(levels.size())) +
         (levels.size() == 1 ? " level checked   " : " levels checked   ") +
         (unsafeLevels == 0 ? std::string("all OK")
                            : GroupedNumber(unsafeLevels) + " UNSAFE (" +
                                  GroupedNumber(unsafePairs) + " unsafe pairs)") +
         "   " + time + "\n";
}

std::string CheckReport(const std::string& level, const reject::TableCheck& c) {
  std::string text = "# " + level + ": " + GroupedNumber(c.unsafe) +
                     (c.unsafe == 1 ? " unsafe pair\r\n" : " unsafe pairs\r\n");
  // Unlike CheckBlock, this lists every witness in unsafePairs with no limit, and it ends each
  // line with CR LF.
  for (const reject::Witness& w : c.unsafePairs) text += WitnessText(w) + "\r\n";
  return text;
}

}  // namespace zyk::display
