// Builds and owns the synchronization primitives of one board, one for each block the bitfile
// has; a bitfile without the synchronization subsystem leaves them all absent.
#pragma once

#include <memory>

#include "qvsyncidl/SyncResourcesInterface.h"

namespace qvMoonriseHLConfig {
class MoonriseHLCommitInterface;
}
namespace hsaiCommon {
class iHsaiCalData;
}
namespace hsaiGroupB {
class GroupBDevCaps;
}
namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw

namespace qvHsaiGroupBSync {

class SyncResources : public qvsyncidl::SyncResourcesInterface {
 public:
  // `rootContext` is the bitfile's root subsystem context; the commit interface, the bus and the
  // contexts belong to the board and outlive this object.
  SyncResources(qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
                std::shared_ptr<const hsaiCommon::iHsaiCalData> calData,
                std::shared_ptr<const hsaiGroupB::GroupBDevCaps> devCaps, qvifw::InstructionTarget& bus,
                const qvifw::ContextInterface& rootContext);
  SyncResources(const SyncResources&) = delete;
  SyncResources& operator=(const SyncResources&) = delete;
  ~SyncResources() override;

  // Each throws kResourceNotFound when the bitfile lacks the block.
  qvsyncidl::MeasurementPrimitiveInterface& getMeasurementPrimitive() const override;
  qvsyncidl::SyncPulseGeneratorInterface& getSyncPulseGenerator() const override;
  qvsyncidl::MtickGeneratorInterface& getMtickGenerator() const override;
  qvsyncidl::TriggerSyncInterface& getTriggerSync0() const override;
  qvsyncidl::TriggerSyncInterface& getTriggerSync1() const override;
  qvsyncidl::AdjustmentPrimitiveInterface& getAdjustmentPrimitive() const override;

 private:
  std::shared_ptr<const hsaiCommon::iHsaiCalData> calData_;
  std::shared_ptr<const hsaiGroupB::GroupBDevCaps> devCaps_;
  // In the order of creation.
  std::unique_ptr<qvsyncidl::MeasurementPrimitiveInterface> measurement_;
  std::unique_ptr<qvsyncidl::SyncPulseGeneratorInterface> syncPulse_;
  std::unique_ptr<qvsyncidl::MtickGeneratorInterface> mtick_;
  std::unique_ptr<qvsyncidl::TriggerSyncInterface> triggerSync0_;
  std::unique_ptr<qvsyncidl::TriggerSyncInterface> triggerSync1_;
  std::unique_ptr<qvsyncidl::AdjustmentPrimitiveInterface> adjustment_;
};

}  // namespace qvHsaiGroupBSync
