// The sight-rule operations on the per-search blocked-line lists.
#include "model/sight_rules.h"

namespace zyk::model {

namespace {

bool KeyMatches(const SightRule& rule, MapPoint p1, MapPoint p2) {
  return PointsEqual(rule.keyP1, p1) && PointsEqual(rule.keyP2, p2);
}

// True when the rule's line is present and still a portal of its sector.
// The model does not change during the sweep, so applying and withdrawing
// always agree on the answer.
bool Closes(const SectorTable& sectors, const RuleLine& line) {
  if (!line.present || line.sector < 0 || line.sector >= sectors.Count()) return false;
  for (const LineNode* n = sectors[line.sector].portals; n != nullptr; n = n->next) {
    if (PointsEqual(n->p1, line.p1) && PointsEqual(n->p2, line.p2)) return true;
  }
  return false;
}

}  // namespace

bool ApplySightRules(const SectorTable& sectors, const std::vector<SightRule>& rules, MapPoint p1,
                     MapPoint p2, BlockedLines& blocked) {
  bool matched = false;
  for (const SightRule& rule : rules) {
    if (!KeyMatches(rule, p1, p2)) continue;
    matched = true;
    if (Closes(sectors, rule.lineA)) blocked.Push(rule.lineA.sector, rule.lineA.p1, rule.lineA.p2);
    if (Closes(sectors, rule.lineB)) blocked.Push(rule.lineB.sector, rule.lineB.p1, rule.lineB.p2);
  }
  return matched;
}

void WithdrawSightRules(const SectorTable& sectors, const std::vector<SightRule>& rules,
                        MapPoint p1, MapPoint p2, BlockedLines& blocked) {
  for (const SightRule& rule : rules) {
    if (!KeyMatches(rule, p1, p2)) continue;
    if (Closes(sectors, rule.lineA)) blocked.PopHead(rule.lineA.sector);
    if (Closes(sectors, rule.lineB)) blocked.PopHead(rule.lineB.sector);
  }
}

}  // namespace zyk::model
