// Line-list compaction: not written yet, the lists are left as they are.
#include "model/compaction.h"

namespace zyk::model {

void CompactLineLists(SectorTable&) {}

}  // namespace zyk::model
