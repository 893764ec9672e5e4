// What a check's sweep needs: the pairs the existing table rejects, and witnesses for their sight.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "reject/witness.h"
#include "sight/sight_evidence.h"
#include "sight/sweep_observer.h"

namespace zyk::reject {

// Asks the sweep for evidence of every pair the existing REJECT lump
// rejects (a short lump's missing pairs read as visible). Const: any
// sweeping thread may ask.
class ExistingRejects final : public sight::EvidenceRequest {
 public:
  // `lump`: the existing lump's bytes (kept by the caller while the sweep runs).
  ExistingRejects(std::span<const std::uint8_t> lump, std::int32_t sectors)
      : lump_(lump), sectors_(sectors) {}
  bool Wants(std::int32_t from, std::int32_t to) const override;

 private:
  std::span<const std::uint8_t> lump_;
  std::int32_t sectors_;
};

// Turns the sweep's evidence into verified witnesses, kept in the order found.
class WitnessCollector final : public sight::SweepObserver {
 public:
  explicit WitnessCollector(const WitnessFinder& finder) : finder_(finder) {}
  void EvidenceFound(const sight::SightEvidence& evidence) override;
  const std::vector<Witness>& Witnesses() const { return witnesses_; }

 private:
  const WitnessFinder& finder_;
  std::vector<Witness> witnesses_;
};

}  // namespace zyk::reject
