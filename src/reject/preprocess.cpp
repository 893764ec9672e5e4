// Preprocessing: not written yet, nothing is merged.
#include "reject/preprocess.h"

namespace zyk::reject {

void Preprocess(model::SectorTable&, std::uint8_t) {}

}  // namespace zyk::reject
