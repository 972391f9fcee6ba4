// The sync-pulse generator block (702): one pulse per request.
#pragma once

#include "basicsyncpulsegenregmap/BasicSyncPulseGenRegMap.h"
#include "qvsyncidl/SyncBlockPrimitive.h"
#include "qvsyncidl/SyncPulseGeneratorInterface.h"

namespace qvsyncidl {

// Callers see only the public interface; the private register-map base keeps the register helpers
// hidden and forbids copying.
class BasicSyncPulseGenerator final
    : public SyncPulseGeneratorInterface,
      private SyncBlockPrimitive<basicsyncpulsegenregmap::tBasicSyncPulseGenRegMapWithOffset<0>> {
 public:
  // Throws when the context belongs to another block or fails the version check.
  BasicSyncPulseGenerator(qvifw::ContextInterface& context, qvifw::InstructionTarget& bus);
  ~BasicSyncPulseGenerator() override;

  void generatePulse() override;
};

}  // namespace qvsyncidl
