// The sweep over all sectors, and sight for sectors that only reference themselves.
#include "sight/sweep.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

#include "reject/row_marker.h"
#include "sight/search.h"
#include "sight/sweep_knowledge.h"
#include "sight/search_state.h"
#include "sight/line_table.h"
#include "sight/parallel_sweep.h"
#include "sight/sector_locator.h"

namespace zyk::sight {

namespace {
// At most this much memory for the might-see sets, and as much for the
// reach sets; a level that needs more is searched without them.
constexpr std::size_t kKnowledgeBytes = std::size_t{16} << 20;
}  // namespace

int SweepThreads() {
  const std::string value = platform::GetEnv("ZYK_THREADS");
  if (!value.empty()) {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (end != value.c_str() && *end == '\0' && n >= 1) return static_cast<int>(std::min(n, 64L));
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(std::min(cores, 64u));
}

SearchLimits LimitsOf(const RunSettings& settings) {
  SearchLimits limits;
  limits.doorLimit = settings.doorLimit;
  limits.maxDistanceSquared = std::int64_t{settings.maxDistance} * settings.maxDistance;
  return limits;
}

void RunSweep(SweepContext& context) {
  bool traced = false;
  for (std::int32_t s = 0; s < context.sectors.Count(); ++s) {
    traced = traced || context.sectors[s].trace;
  }
  // The map display is drawn only by this thread, and a trace waits for keys.
  const int threads = SweepThreads();
  const bool parallel = threads > 1 && !context.display.Shown() && !traced;
  SweepKnowledge knowledge(context.sectors, kKnowledgeBytes, parallel ? threads : 1);
  const LineTable lines(context.sectors);
  if (parallel && context.sectors.Count() > 1) {
    RunParallelSweep(context, knowledge, lines, threads);
    return;
  }
  SearchState state(context.sectors, LimitsOf(context.settings), context.reportDistance);
  state.knowledge = &knowledge;
  state.lines = &lines;
  state.output.display = &context.display;
  state.output.console = &context.console;
  state.output.keyboard = &context.keyboard;
  for (std::int32_t s = 0; s < context.sectors.Count(); ++s) {
    state.marker.Begin(context.matrix, s);
    SweepSector(state, s);
    state.marker.Commit(context.matrix, context.report);
  }
#ifdef ZYK_POISON_NODES
  std::fprintf(stderr, "poison build: at most %zu view nodes held; quarantine emptied early %zu times\n",
               state.chains.pool().Capacity(), state.chains.pool().QuarantineFlushes());
#endif
}

void GiveSelfReferencingSectorsSight(const model::SectorTable& sectors,
                                     reject::RejectMatrix& matrix) {
  const std::int32_t n = sectors.Count();
  // The sectors with no portal of their own that have self-referencing lines.
  std::vector<char> isSelf(n, 0);
  for (const model::SelfLine& line : sectors.selfLines) {
    if (line.sector >= 0 && line.sector < n && sectors[line.sector].portals == nullptr &&
        sectors[line.sector].mergedInto == -1) {
      isSelf[line.sector] = 1;
    }
  }
  std::vector<std::vector<std::int32_t>> around(n);
  bool any = false;
  SectorLocator locator;
  locator.AddSectorLines(sectors);
  for (const model::SelfLine& line : sectors.selfLines) {
    if (line.sector < 0 || line.sector >= n || !isSelf[line.sector]) continue;
    any = true;
    for (bool right : {true, false}) {
      const std::int32_t s = locator.Locate(SectorLocator::Beside(line.p1, line.p2, right));
      if (s < 0 || s == line.sector || isSelf[s]) continue;
      std::vector<std::int32_t>& list = around[line.sector];
      bool known = false;
      for (std::int32_t t : list) known = known || t == s;
      if (!known) list.push_back(s);
    }
  }
  if (!any) return;
  // Rows first, from the rows the sweep made; then the columns, which thus
  // also give two such sectors in one space sight of each other.
  for (std::int32_t x = 0; x < n; ++x) {
    if (!isSelf[x]) continue;
    // Its own pair, as the sweep would mark it at path length 1.
    const model::SectorRecord& self = sectors[x];
    const bool swept = !(self.maxLength == 0 && self.minLength <= self.maxLength);
    if (swept && reject::SourceWindowPasses(self.minLength, self.maxLength, 1) &&
        reject::TargetWindowPasses(self.targetMinLength, self.targetMaxLength, 1)) {
      matrix.ClearRejected(x, x);
    }
    for (std::int32_t y : around[x]) {
      for (std::int32_t t = 0; t < n; ++t) {
        if (!matrix.IsRejected(y, t)) matrix.ClearRejected(x, t);
      }
    }
  }
  for (std::int32_t x = 0; x < n; ++x) {
    if (!isSelf[x]) continue;
    for (std::int32_t y : around[x]) {
      for (std::int32_t f = 0; f < n; ++f) {
        if (!matrix.IsRejected(f, y)) matrix.ClearRejected(f, x);
      }
    }
  }
}

}  // namespace zyk::sight
