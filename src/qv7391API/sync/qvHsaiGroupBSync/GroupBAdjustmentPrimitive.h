// Shifts the board's sample-clock timebase: finely with the phase DAC, keeping the accumulated
// adjustment in the board, or coarsely in whole clock-chip steps.
#pragma once

#include <cstdint>

#include "qvsyncidl/AdjustmentPrimitiveInterface.h"

namespace qvMoonriseHLConfig {
class MoonriseHLCommitInterface;
}
namespace hsaiCommon {
class iHsaiCalData;
}
namespace hsaiGroupB {
class GroupBDevCaps;
}

namespace qvHsaiGroupBSync {

class GroupBAdjustmentPrimitive final : public qvsyncidl::AdjustmentPrimitiveInterface {
 public:
  // None is owned; all outlive the primitive.
  GroupBAdjustmentPrimitive(qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
                            const hsaiCommon::iHsaiCalData& calData,
                            const hsaiGroupB::GroupBDevCaps& devCaps);
  ~GroupBAdjustmentPrimitive() override;

  // Both results receive the change actually made; the flag is always false. Null outs are skipped.
  void adjustFine(double seconds, bool absolute, double* firstResult, double* secondResult,
                  bool* flag) override;
  // Relative only.
  void adjustCoarse(int32_t steps, bool absolute, int32_t* firstResult, int32_t* secondResult,
                    bool* flag) override;

 private:
  qvMoonriseHLConfig::MoonriseHLCommitInterface& commit_;
  const hsaiCommon::iHsaiCalData& calData_;
  const hsaiGroupB::GroupBDevCaps& devCaps_;
};

}  // namespace qvHsaiGroupBSync
