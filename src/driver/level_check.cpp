// The check of one level's existing REJECT lump.
#include "driver/level_check.h"

#include "model/map_lines.h"

namespace zyk::driver {

// request_ is built from lump_ and collector_ from finder_, so those members must stay declared
// before them. The sector count of the work's matrix sizes both the finder and the request.
LevelCheck::LevelCheck(const LevelWork& work)
    : lump_(work.ExistingReject()),
      finder_(model::ReadMapLines(work.reader()), work.matrix().SectorCount()),
      request_(lump_, work.matrix().SectorCount()),
      collector_(finder_) {}

void LevelCheck::Attach(sight::SweepSetup& setup, sight::ObserverList& observers) {
  setup.evidence = &request_;
  observers.Add(collector_);
}

// The witnesses are only complete after the sweep set up through Attach has run to its end.
reject::TableCheck LevelCheck::Finish(const model::RejectMatrix& table) const {
  return reject::CheckTable(lump_, table, collector_.Witnesses());
}

}  // namespace zyk::driver
