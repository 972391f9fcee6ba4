// One trigger synchronizer block (704, instance 0 or 1).
#pragma once

#include "basictriggersyncregmap/BasicTriggerSyncRegMap.h"
#include "qvsyncidl/SyncBlockPrimitive.h"
#include "qvsyncidl/TriggerSyncInterface.h"

namespace qvsyncidl {

// Like the other blocks, it exposes the interface publicly and keeps the register-map base
// private.
class BasicTriggerSync final
    : public TriggerSyncInterface,
      private SyncBlockPrimitive<basictriggersyncregmap::tBasicTriggerSyncRegMapWithOffset<0>> {
 public:
  // Throws on a context of another block.
  BasicTriggerSync(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus);
  ~BasicTriggerSync() override;

  void setEnable(bool enable) override;
  // Throws unless each polarity is 0 or 1.
  void setPolarities(int32_t first, int32_t second) override;
};

}  // namespace qvsyncidl
