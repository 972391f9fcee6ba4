/*
 * Looks up the synchronization subsystem in the bitfile's context tree and builds a primitive over
 * each child block it finds, all sharing the board's bus. The calibration data and capabilities
 * are kept as shared pointers because the measurement and adjustment primitives hold references
 * into them. Each getter hands out its primitive or throws kResourceNotFound, so an absent block
 * fails only when it is used.
 */
#include "qvHsaiGroupBSync/SyncResources.h"

#include <utility>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"
#include "qvHsaiGroupBSync/GroupBAdjustmentPrimitive.h"
#include "qvifw/ContextInterface.h"
#include "qvsyncidl/BasicMtickGenerator.h"
#include "qvsyncidl/BasicSyncPulseGenerator.h"
#include "qvsyncidl/BasicTriggerSync.h"
#include "stonecutterTDC/StonecutterTDC.h"

namespace qvHsaiGroupBSync {

namespace {

constexpr const char* kFile = "qvHsaiGroupBSync/SyncResources";

// A missing block is no error until its primitive is asked for.
qvifw::ContextInterface* findBlock(const qvifw::ContextInterface& parent, uint16_t subsystemId,
                                   uint8_t instance = 0) {
  nQVAPALS100::tStatus status;
  // The lookup reports through status rather than throwing, and any error there is treated as an
  // absent block.
  qvifw::ContextInterface* context = parent.findChild(subsystemId, instance, status);
  return status.isError() ? nullptr : context;
}

template <class T>
T& present(const std::unique_ptr<T>& member, int32_t line) {
  // Raised from inside each getter so the recorded location tells which primitive was missing.
  if (!member) qverr_raise(qvapalerr_resourceNotFound, "nQVAPALS100_tStatus_kResourceNotFound", kFile, line);
  return *member;
}

}  // namespace

SyncResources::SyncResources(qvMoonriseHLConfig::MoonriseHLCommitInterface& commit,
                             std::shared_ptr<const hsaiCommon::iHsaiCalData> calData,
                             std::shared_ptr<const hsaiGroupB::GroupBDevCaps> devCaps,
                             qvifw::InstructionTarget& bus, const qvifw::ContextInterface& rootContext)
    : calData_(std::move(calData)), devCaps_(std::move(devCaps)) {
  const qvifw::ContextInterface* sync = findBlock(rootContext, 700);
  // Returning here also skips the adjustment primitive, although it needs no block, so every
  // getter throws on such a bitfile.
  if (sync == nullptr) return;
  if (qvifw::ContextInterface* tdc = findBlock(*sync, 703)) {
    measurement_ = std::make_unique<qvstonecuttertdc::StonecutterTDC>(
        *calData_, 1.0 / devCaps_->getTdcClockPeriod(), *tdc, bus);
  }
  if (qvifw::ContextInterface* pulse = findBlock(*sync, 702)) {
    syncPulse_ = std::make_unique<qvsyncidl::BasicSyncPulseGenerator>(*pulse, bus);
  }
  if (qvifw::ContextInterface* mtick = findBlock(*sync, 701)) {
    mtick_ = std::make_unique<qvsyncidl::BasicMtickGenerator>(*mtick, bus);
  }
  // Both trigger-sync primitives come from blocks with the same id, told apart by instance 0 and
  // 1.
  if (qvifw::ContextInterface* trigger = findBlock(*sync, 704, 0)) {
    triggerSync0_ = std::make_unique<qvsyncidl::BasicTriggerSync>(*trigger, bus);
  }
  if (qvifw::ContextInterface* trigger = findBlock(*sync, 704, 1)) {
    triggerSync1_ = std::make_unique<qvsyncidl::BasicTriggerSync>(*trigger, bus);
  }
  adjustment_ = std::make_unique<GroupBAdjustmentPrimitive>(commit, *calData_, *devCaps_);
}

SyncResources::~SyncResources() {
  // Releases the primitives newest first, before the member shared pointers release the
  // calibration data and capabilities that the primitives reference.
  adjustment_.reset();
  triggerSync1_.reset();
  triggerSync0_.reset();
  mtick_.reset();
  syncPulse_.reset();
  measurement_.reset();
}

qvsyncidl::MeasurementPrimitiveInterface& SyncResources::getMeasurementPrimitive() const {
  return present(measurement_, 169);
}

qvsyncidl::SyncPulseGeneratorInterface& SyncResources::getSyncPulseGenerator() const {
  return present(syncPulse_, 180);
}

qvsyncidl::MtickGeneratorInterface& SyncResources::getMtickGenerator() const { return present(mtick_, 191); }

qvsyncidl::TriggerSyncInterface& SyncResources::getTriggerSync0() const {
  return present(triggerSync0_, 202);
}

qvsyncidl::TriggerSyncInterface& SyncResources::getTriggerSync1() const {
  return present(triggerSync1_, 213);
}

qvsyncidl::AdjustmentPrimitiveInterface& SyncResources::getAdjustmentPrimitive() const {
  return present(adjustment_, 224);
}

}  // namespace qvHsaiGroupBSync
