// The synchronization primitives of one board, as the board driver reaches them: one getter per
// block, each refusing a block the bitfile lacks.
#pragma once

#include "qvsyncidl/AdjustmentPrimitiveInterface.h"
#include "qvsyncidl/MeasurementPrimitiveInterface.h"
#include "qvsyncidl/MtickGeneratorInterface.h"
#include "qvsyncidl/SyncPulseGeneratorInterface.h"
#include "qvsyncidl/TriggerSyncInterface.h"

namespace qvsyncidl {

class SyncResourcesInterface {
 public:
  virtual ~SyncResourcesInterface() = default;

  virtual MeasurementPrimitiveInterface& getMeasurementPrimitive() const = 0;
  virtual SyncPulseGeneratorInterface& getSyncPulseGenerator() const = 0;
  virtual MtickGeneratorInterface& getMtickGenerator() const = 0;
  virtual TriggerSyncInterface& getTriggerSync0() const = 0;
  virtual TriggerSyncInterface& getTriggerSync1() const = 0;
  virtual AdjustmentPrimitiveInterface& getAdjustmentPrimitive() const = 0;
};

}  // namespace qvsyncidl
