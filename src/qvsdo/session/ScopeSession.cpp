/*
 * Ties one scope device's hardware, routing library, attribute registry and state transition
 * together. Each public state change, trigger or attribute reset takes the session lock and passes
 * to the transition object or the hardware. On-demand attributes ask the session for records done,
 * fetch points, acquisition status and the auto-trigger state at every read. Device status flags
 * become errors or warnings. Warnings found during a call are merged into a per-thread call
 * status, which beginCallStatus opens and takeCallStatus hands back and removes.
 */
#include "qvsdo/session/ScopeSession.h"

#include <boost/numeric/conversion/cast.hpp>
#include <utility>

#include "atat/OnDemandAttribute.h"
#include "errors/Exception.h"
#include "expert/DeviceAttributeGroups.h"
#include "expert/ScopeExpert.h"
#include "expert/ScopeSessionAttributes.h"
#include "hardware/HardwareInterface.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/AccessorSet.h"
#include "qvsdo/session/AttributeDefaults.h"
#include "qvsdo/session/ChannelList.h"
#include "qvsdo/session/MappedPolicyPair.h"
#include "qvsdo/session/TerminalVisitor.h"
#include "rocout/session/TerminalEnumeration.h"

namespace qvsdo {

namespace {

constexpr const char* kFile = "qvsdo/session/ScopeSession";

// Passed wherever a raise has no usage records to add.
constexpr auto noDetail = [](qverr_JsonCursor&) {};

// The read pointer's position moves the fetch's offset; both must stay within int64.
int64_t addPosition(int64_t offset, uint64_t position) {
  int64_t sum = 0;
  // numeric_cast throws when the position is beyond the int64 range. A non-negative position can
  // only push the sum upward, hence positive_overflow.
  if (__builtin_add_overflow(offset, boost::numeric_cast<int64_t>(position), &sum)) {
    throw boost::numeric::positive_overflow();
  }
  return sum;
}

}  // namespace

// The attributes whose every read asks the session.
struct ScopeSession::OnDemandAttributes {
  // Each getter captures the session by reference and runs the session's method on every read of
  // its attribute.
  explicit OnDemandAttributes(ScopeSession& session)
      : recordsDone(1150083, session.registry_,
                    [&session] { return static_cast<int64_t>(session.getRecordsDone()); }),
        pointsDone(1150082, session.registry_, [&session] { return session.getFetchPointsAsDouble(); }),
        fetchBacklog(1150084, session.registry_, [&session] { return session.getFetchPointsAsDouble(); }),
        acquisitionStatus(1150504, session.registry_, [&session] { return session.getAcquisitionStatus(); }),
        autoTriggered(1150278, session.registry_, [&session] { return session.getAutoTriggered(); }) {}

  OnDemandAttribute<int64_t> recordsDone;
  OnDemandAttribute<double> pointsDone;
  OnDemandAttribute<double> fetchBacklog;
  OnDemandAttribute<AcquisitionStatus> acquisitionStatus;
  OnDemandAttribute<bool> autoTriggered;
};

ScopeSession::ScopeSession(std::shared_ptr<HardwareInterface> hardware,
                           std::shared_ptr<rocout::RoCoSessionInterface> routing,
                           const AttributeDefaults& defaults, std::string resourceName,
                           std::string routingDeviceName, int32_t sessionId)
    : resourceName_(std::move(resourceName)),
      routingDeviceName_(std::move(routingDeviceName)),
      sessionId_(sessionId),
      registry_(kAttributeNotFoundCode, kWrongAttributeTypeCode, kInternalErrorCode),
      hardware_(std::move(hardware)),
      routing_(std::move(routing)),
      hardwareIsDone_(hardware_.get()),
      readPointers_(hardware_->getNumberOfChannels()),
      stateDelegate_(hardware_.get(), nullptr, &readPointers_, false, &recordTimestamps_),
      transition_(kDeviceRunningCode, &hardwareIsDone_, &stateDelegate_, kSessionStateUnverified),
      accessors_(std::make_unique<AccessorSet>(&transition_, &stateDelegate_)),
      mapped_(std::make_unique<MappedPolicyPair>(&transition_, &registry_)),
      attributes_(std::make_unique<ScopeSessionAttributes>(
          registry_, *accessors_, *mapped_, hardware_->getNumberOfChannels(), defaults, *hardware_)),
      hardwareStatus_(std::make_unique<HardwareStatusAttributeGroup>(registry_, *hardware_)),
      onDemand_(std::make_unique<OnDemandAttributes>(*this)) {}

ScopeSession::~ScopeSession() = default;

std::string ScopeSession::getResourceName() const { return resourceName_; }

void ScopeSession::verify() {
  // Each state change holds the session lock for the whole transition step.
  std::lock_guard<std::mutex> hold(sessionLock());
  transition_.verify();
}

void ScopeSession::invalidate() {
  std::lock_guard<std::mutex> hold(sessionLock());
  transition_.invalidate();
}

void ScopeSession::commit() {
  std::lock_guard<std::mutex> hold(sessionLock());
  // Both checks read fresh device flags, and an unlocked PLL counts for the first one.
  if (hasStatusFaultA() || hasStatusFaultB()) {
    // The board may have lost its settings: every commit builder runs again.
    if (ScopeExpert* expert = stateDelegate_.getExpert()) expert->invalidate();
    transition_.uncommit();
  }
  transition_.commit();
  qverr::OwnedStatus local;
  // After committing, the flags are checked as errors: PLL, clock and DC power faults give error
  // codes, and channel overload is not reported.
  if (checkDeviceStatus(local.status, true) < 0) {
    qverr_raise(local.status.code, "localStatus.code", kFile, 168, noDetail);
  }
}

void ScopeSession::uncommit() {
  std::lock_guard<std::mutex> hold(sessionLock());
  transition_.uncommit();
}

void ScopeSession::initiate() {
  std::lock_guard<std::mutex> hold(sessionLock());
  transition_.initiate();
}

void ScopeSession::abort() {
  std::lock_guard<std::mutex> hold(sessionLock());
  transition_.abort();
}

bool ScopeSession::isHardwareReady() {
  std::lock_guard<std::mutex> hold(sessionLock());
  return hardware_->isSampleClockLocked();
}

void ScopeSession::validateTriggerEdge(int32_t edge) {
  // Only edges 0 to 3 pass, and any other value is refused before the hardware is touched.
  if (edge < 0 || edge > 3) {
    qverr_raise(kInvalidValueCode, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)", kFile, 379, noDetail);
  }
}

void ScopeSession::sendSoftwareTrigger(int32_t edge) {
  std::lock_guard<std::mutex> hold(sessionLock());
  validateTriggerEdge(edge);
  hardware_->sendSoftwareTrigger(static_cast<uint32_t>(edge));
}

void ScopeSession::resetAttribute(int32_t id, const char* channelName) {
  std::lock_guard<std::mutex> hold(sessionLock());
  registry_.findAttribute(id, channelName).reset();
}

AcquisitionStatus ScopeSession::getAcquisitionStatus() {
  // Device warnings are merged into the thread's call status before the state is read.
  mergeDeviceStatus();
  // The acquisition is in progress only while the transition is running and the hardware is not
  // done. Any other state, including one never initiated, reads as complete.
  if (transition_.getState() == kSessionStateRunning && !hardware_->isAcquisitionDone()) {
    return kAcquisitionStatusInProgress;
  }
  return kAcquisitionStatusComplete;
}

double ScopeSession::getFetchPointsAsDouble() {
  bool available = false;
  // The availability flag is dropped, and only the count is reported.
  return static_cast<double>(getFetchPoints(std::nullopt, available));
}

uint64_t ScopeSession::getFetchPoints(std::optional<uint64_t> record, bool& available) {
  const uint64_t points = computeFetchPoints(record, available);
  mergeDeviceStatus();
  return points;
}

uint64_t ScopeSession::computeFetchPoints(std::optional<uint64_t>& record, bool& available) {
  available = false;
  // Before initiation no record applies: the record is cleared and zero points are returned, with
  // available false.
  if (!stateDelegate_.isInitiated()) {
    record.reset();
    return 0;
  }
  FetchParameters parameters;
  stateDelegate_.fetchVerify(parameters);
  // With no record requested, the fetch's first record is used and written back into the caller's
  // optional.
  if (!record) record = parameters.firstRecord;
  FetchRelativeTo relativeTo = parameters.relativeTo;
  int64_t offset = parameters.offset;
  if (relativeTo == kFetchRelativeToReadPointer) {
    const uint32_t mask = parameters.channelSet.mask;
    // The lowest channel in the mask stands for the whole set, and an empty mask uses channel 0.
    const size_t channel = mask == 0 ? 0 : static_cast<size_t>(__builtin_ctz(mask));
    if (channel < readPointers_.size()) {
      const ChannelReadPointer& pointer = readPointers_[channel];
      // Offset -10 with the pointer at position 100 on the same record gives 90 from the start. A
      // pointer on another record leaves -10, which is then read from the start.
      if (pointer.record == record) offset = addPosition(offset, pointer.position);
    }
    // A fetch relative to the read pointer is turned into one relative to the start.
    relativeTo = kFetchRelativeToStart;
  }
  return hardware_->getAvailableSamples(*record, relativeTo, offset, available);
}

uint64_t ScopeSession::getRecordsDone() {
  if (!stateDelegate_.isInitiated()) return 0;
  const uint64_t done = hardware_->getRecordsDone();
  mergeDeviceStatus();
  return done;
}

bool ScopeSession::getAutoTriggered() {
  if (!stateDelegate_.isInitiated()) return false;
  return hardware_->isAutoTriggered();
}

int32_t ScopeSession::checkDeviceStatus(qverr::Status& status, bool asErrors) {
  // An earlier failure in the status stops the check and is returned unchanged.
  if (status.code < 0) return status.code;
  DeviceStatusFlags flags;
  hardware_->getDeviceStatus(flags);
  // Each flag's entry replaces the text only when its code is taken.
  auto merge = [&status](int32_t code, int32_t line) -> qverr_JsonCursor {
    // When qverr_codeWouldStore declines the code, merge stores nothing and returns a default
    // cursor.
    if (!qverr_codeWouldStore(status.code, code)) return {};
    qverr_storeError(status, code, "code", kFile, line);
    return qverr_openOrderedData(status);
  };
  // Overload is reported only as a warning, and only when the flags are not treated as errors.
  if (!asErrors && flags.overloadedChannels != 0) {
    const std::vector<uint32_t> channels = channelMaskToList(flags.overloadedChannels);
    merge(qvmxl::kWarningChannelOverload, 282)
        .addUInt32ListUsage(ChannelListUsage("kUsageTypeChannelName", channels));
  }
  // Flags are checked in this fixed order. Fault A and fault B always use error codes, while the
  // PLL, clock and DC power flags pick an error or a warning by asErrors.
  if (flags.statusFaultA) merge(qvmxl::kErrorStatusFault, 291);
  if (flags.pllUnlocked)
    merge(asErrors ? qvmxl::kErrorSampClkPllUnlocked : qvmxl::kWarningSampClkPllUnlocked, 298);
  if (flags.clockFault) {
    merge(asErrors ? hsaiConfigErrors::kErrorClockFault : hsaiConfigErrors::kWarningClockFault, 304);
  }
  if (flags.statusFaultB) merge(hsaiConfigErrors::kErrorHardwareFault, 310);
  if (flags.dcPowerFault)
    merge(asErrors ? hsaiConfigErrors::kErrorDcPower : hsaiConfigErrors::kWarningDcPower, 315);
  return status.code;
}

bool ScopeSession::hasStatusFaultA() {
  DeviceStatusFlags flags;
  hardware_->getDeviceStatus(flags);
  // True when the PLL is unlocked as well as on fault A.
  return flags.pllUnlocked || flags.statusFaultA;
}

bool ScopeSession::hasStatusFaultB() {
  DeviceStatusFlags flags;
  hardware_->getDeviceStatus(flags);
  return flags.statusFaultB;
}

void ScopeSession::mergeDeviceStatus() {
  qverr::OwnedStatus local;
  // Any nonzero code, warning or error, goes to the thread's call status.
  if (checkDeviceStatus(local.status, false) != 0) mergeIntoCallStatus(local.status);
}

qverr::Status& ScopeSession::beginCallStatus() {
  std::lock_guard<std::mutex> hold(callStatusLock_);
  // operator[] creates an empty slot for a new thread. The unique_ptr keeps the status at a fixed
  // address as the map changes, so the returned reference stays valid until takeCallStatus removes
  // it.
  std::unique_ptr<qverr::OwnedStatus>& record = callStatus_[std::this_thread::get_id()];
  if (!record) record = std::make_unique<qverr::OwnedStatus>();
  // A status left from an earlier call on the same thread is cleared rather than carried over.
  qverr_clearStatus(&record->status);
  return record->status;
}

int32_t ScopeSession::takeCallStatus(qverr::Status* caller) {
  std::unique_ptr<qverr::OwnedStatus> record;
  {
    std::lock_guard<std::mutex> hold(callStatusLock_);
    auto it = callStatus_.find(std::this_thread::get_id());
    if (it == callStatus_.end()) return 0;
    // The record leaves the map under the lock, and its status moves to the caller after the lock
    // is released.
    record = std::move(it->second);
    callStatus_.erase(it);
  }
  const int32_t code = record ? record->status.code : 0;
  // A zero code moves nothing, and the code is returned even when caller is null.
  if (code != 0 && caller != nullptr) qverr_moveStatus(caller, &record->status);
  return code;
}

void ScopeSession::mergeIntoCallStatus(qverr::Status& status) {
  std::lock_guard<std::mutex> hold(callStatusLock_);
  auto it = callStatus_.find(std::this_thread::get_id());
  // When the thread never opened a call status, the merged status is not kept.
  if (it == callStatus_.end() || !it->second) return;
  qverr_moveStatus(&it->second->status, &status);
}

void ScopeSession::resetTerminalToDefault(rocout::RoCoSessionInterface& routing,
                                          const std::string& deviceName,
                                          const rocout::TerminalIteratorRef& terminal) {
  // Built in the same form as makeTerminalPath, but the terminal name is not trimmed.
  const std::string path = "/" + deviceName + "/" + terminal.getName();
  try {
    routing.resetTerminal(path.c_str(), "default");
  } catch (const qverr::Exception&) {
    // One terminal the library cannot reset does not keep the others from theirs.
  }
}

void ScopeSession::releaseAllRoutes() {
  std::lock_guard<std::mutex> hold(sessionLock());
  // Every terminal the routing library lists for the routing device is reset to "default". The
  // reference clock export is then committed with no source.
  rocout::TerminalContainerGuard terminals(
      *routing_, routing_->getTerminalNamesAndAttributesForDevice(routingDeviceName_.c_str(), {}));
  terminals.forEachTerminal(
      TerminalVisitor(&ScopeSession::resetTerminalToDefault, routing_.get(), routingDeviceName_));
  hardware_->commitReferenceClockExport(kClockingTerminalNoSource);
}

}  // namespace qvsdo
