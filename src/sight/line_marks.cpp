// Marking the sectors on straight lines of sight.
#include "sight/line_marks.h"

#include <bit>

#include "sight/search_pruning.h"
#include "sight/sight_line.h"

namespace zyk::sight {

void MarkAlongWindow(SearchState& st, const Window& window) {
  ScaledLine line;
  if (!LineThroughWindow(window.nearLeft, window.nearRight, window.farLeft, window.farRight,
                         line)) {
    return;
  }
  // The list is emptied first so that no sector of an earlier window stays in it when
  // SectorsAlongLine fills it.
  st.along.clear();
  if (!SectorsAlongLine(st.lines, st.source, st.sourceInto, st.sourceP1, st.sourceP2, line,
                        st.along)) {
    return;
  }
  // A path along the line passes at most all the closed sectors on it.
  int closed = 0;
  for (const std::int32_t s : st.along) closed += st.sectors[s].isClosed ? 1 : 0;
  if (closed >= st.limits.doorLimit) return;
  for (const std::int32_t s : st.along) {
    // Closed sectors are left unmarked here, but they stay in `along` and so are still recorded by
    // AddLine below.
    if (IsOpen(st, s)) Mark(st, s);
  }
  st.knowledge->Seen()->AddLine(st.along);
}

void MarkSeenPairs(SearchState& st) {
  const SeenPairs& seen = *st.knowledge->Seen();
  const std::size_t words = st.knowledge->Words();
  st.pathLength = 2;
  for (std::size_t i = 0; i < words; ++i) {
    // Keeps only the bits of sectors both seen from the source and still open; each pass clears
    // the lowest set bit, so bit 3 of word 1 gives sector 1 * 64 + 3 = 67.
    for (std::uint64_t bits = seen.Word(st.source, i) & st.open[i]; bits != 0; bits &= bits - 1) {
      Mark(st,
           static_cast<std::int32_t>(i * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    }
  }
}

}  // namespace zyk::sight
