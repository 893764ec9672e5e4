// The sweep: not written yet, so no pair is marked visible.
#include "sight/sweep.h"

namespace zyk::sight {

void RunSweep(SweepContext&) {}

void GiveSelfReferencingSectorsSight(const model::SectorTable&, reject::RejectMatrix&) {}

}  // namespace zyk::sight
