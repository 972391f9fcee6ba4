// The trigger-clock generator block (701).
#pragma once

#include "basicmtickgenregmap/BasicMtickGenRegMap.h"
#include "qvsyncidl/MtickGeneratorInterface.h"
#include "qvsyncidl/SyncBlockPrimitive.h"

namespace qvsyncidl {

class BasicMtickGenerator final
    : public MtickGeneratorInterface,
      private SyncBlockPrimitive<basicmtickgenregmap::tBasicMtickGenRegMapWithOffset<0>> {
 public:
  BasicMtickGenerator(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus);
  ~BasicMtickGenerator() override;

  // `high` goes to bits 63..32 of the configuration, `low` to bits 31..0.
  void configure(uint32_t high, uint32_t low) override;
  void setEnable(bool enable) override;
  void coarseAdjust(int32_t steps, int32_t timeoutMs) override;
  void pulseStrobe() override;
};

}  // namespace qvsyncidl
