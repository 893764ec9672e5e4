// Post-processing: not written yet, merged sectors get nothing.
#include "reject/postprocess.h"

namespace zyk::reject {

void PostProcess(const model::SectorTable&, RejectMatrix&, platform::Console&,
                 platform::Keyboard&) {}

}  // namespace zyk::reject
