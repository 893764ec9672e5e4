// The evidence request of a check and the collection of witnesses.
#include "reject/check_sweep.h"

#include "reject/table_check.h"

namespace zyk::reject {

bool ExistingRejects::Wants(std::int32_t from, std::int32_t to) const {
  return LumpRejects(lump_, sectors_, from, to);
}

void WitnessCollector::EvidenceFound(const sight::SightEvidence& evidence) {
  if (const auto witness = finder_.Find(evidence)) witnesses_.push_back(*witness);
}

}  // namespace zyk::reject
