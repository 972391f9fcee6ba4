/*
 * Drives one digitizer session. It serializes the public calls on the session lock and forwards
 * state changes to the transition object. It also plans and runs fetches, applies
 * trigger-timestamp corrections from a synchronization library, and merges device status into a
 * per-thread call status. The constructor wires hardware, routing, the attribute registry and the
 * synchronization collaborators together, then registers the session with the library. During a
 * fetch, each plan item first gets its timestamp step through lookUpRecordTimestamp and the
 * recordTimestamps_ cache, and then its hardware transfer. Status flags read from the board become
 * warnings after reads and fetches and errors after a commit.
 */
#include "qvsdo/session/ScopeSession.h"

#include <boost/numeric/conversion/cast.hpp>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "ajelch/AJELClient.h"
#include "atat/OnDemandAttribute.h"
#include "errors/Exception.h"
#include "expert/DeviceAttributeGroups.h"
#include "expert/ScopeExpert.h"
#include "expert/ScopeSessionAttributes.h"
#include "hardware/HardwareInterface.h"
#include "hsaiMrecacq/MultirecordAcquisition.h"
#include "iattr/PublicAPIAttributeInterface.h"
#include "platform/Time.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"
#include "qvsdo/AccessorSet.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/FetchTimer.h"
#include "qvsdo/fetch/PowerOfTwoFetchStrategy.h"
#include "qvsdo/mtick/AliasedAttributeMap.h"
#include "qvsdo/mtick/MtickAdjustmentImpl.h"
#include "qvsdo/mtick/MtickAttributeControllerImpl.h"
#include "qvsdo/mtick/MtickControllerImpl.h"
#include "qvsdo/mtick/MtickDriverClientImpl.h"
#include "qvsdo/mtick/MtickTimestampAdjusterImpl.h"
#include "qvsdo/mtick/RecordTimestampFraction.h"
#include "qvsdo/mtick/clientLockController.h"
#include "qvsdo/session/AttributeDefaults.h"
#include "qvsdo/session/ChannelList.h"
#include "qvsdo/session/MappedPolicyPair.h"
#include "qvsdo/session/TerminalVisitor.h"
#include "rocout/session/TerminalEnumeration.h"

namespace qvsdo {

namespace {

// File tag passed with every error this file raises.
constexpr const char* kFile = "qvsdo/session/ScopeSession";

constexpr auto noDetail = [](qverr_JsonCursor&) {};

constexpr int32_t kNotInitiatedCode = static_cast<int32_t>(0xBFFA402A);
constexpr int32_t kNothingToFetchCode = static_cast<int32_t>(0xBFFA4016);
constexpr int32_t kTimestampNotFoundCode = static_cast<int32_t>(0xBFFA2003);

// Ids of the public trigger-clock attributes looked up once in the constructor.
constexpr int32_t kMtickUnitMultiplier = 8546;
constexpr int32_t kMtickReferenceTriggerMaster = 8634;
constexpr int32_t kMtickTimestampCorrection = 8637;
constexpr int32_t kMtickUnitFrequency = 10735;

// ceil(seconds x 1000), which must fit an int32.
int32_t timeoutToMilliseconds(double seconds) {
  // Rounding up means a timeout is never shortened. Example: 0.0015 s gives 2 ms, while -1.0 s
  // passes through as -1000.
  const double ms = std::ceil(seconds * 1000.0);
  // NaN and out-of-range values throw the boost numeric conversion exceptions instead of being
  // cast.
  if (std::isnan(ms)) throw boost::numeric::bad_numeric_cast();
  if (ms > std::numeric_limits<int32_t>::max()) throw boost::numeric::positive_overflow();
  if (ms < std::numeric_limits<int32_t>::min()) throw boost::numeric::negative_overflow();
  return static_cast<int32_t>(ms);
}

// Drops the items of records beyond `last`.
void dropItemsAfter(std::vector<FetchItem>& plan, uint64_t last) {
  // The remaining items keep their order.
  std::erase_if(plan, [last](const FetchItem& item) { return item.record() > last; });
}

// The read pointer's position moves the fetch's offset; both must stay within int64.
int64_t addPosition(int64_t offset, uint64_t position) {
  int64_t sum = 0;
  // numeric_cast throws when the position exceeds the int64 range. Because the position is never
  // negative, an overflowing sum can only be an upward one.
  if (__builtin_add_overflow(offset, boost::numeric_cast<int64_t>(position), &sum)) {
    throw boost::numeric::positive_overflow();
  }
  return sum;
}

}  // namespace

// The attributes whose every read asks the session.
struct ScopeSession::OnDemandAttributes {
  // The getters run at every read, capture the session by reference and take no session lock
  // themselves.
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

// What a fetch's Mtick steps read of the session's trigger-clock attributes: each one once, when
// first needed, as a step that returns early reads no more than it needs.
class ScopeSession::MtickReads {
 public:
  explicit MtickReads(ScopeSession& session) : session_(session) {}

  // Each getter reads its attribute at most once per MtickReads object, so one fetch sees a single
  // consistent value.
  bool correction() {
    if (!correction_) correction_ = session_.mtickCorrection_->getValue();
    return *correction_;
  }
  uint32_t master() {
    if (!master_) master_ = session_.mtickMaster_->getValue();
    return *master_;
  }
  const TimestampUnit& unit() {
    if (!unit_) {
      unit_ = session_.timestampUnit();
      // Validity and seconds are cached with the unit, so later offset calls do not recompute
      // them.
      unitValid_ = unit_->isValid();
      unitSeconds_ = unit_->seconds();
    }
    return *unit_;
  }
  bool unitValid() {
    unit();
    return unitValid_;
  }
  // The offset of a record's fraction onto the master's time base.
  double offset(uint64_t numerator, uint64_t denominator) {
    unit();
    return timestampFractionToOffset(numerator, denominator, unitSeconds_);
  }

 private:
  ScopeSession& session_;
  std::optional<bool> correction_;
  std::optional<uint32_t> master_;
  std::optional<TimestampUnit> unit_;
  bool unitValid_ = false;
  double unitSeconds_ = 0.0;
};

// The time one item's Mtick step may wait: the fetch's remaining time, read from its clock only
// when the step waits for a timestamp or shifts the board, and then once.
class ScopeSession::StepTimeout {
 public:
  explicit StepTimeout(int32_t milliseconds) : milliseconds_(milliseconds) {}
  // The clock is read only when milliseconds() is first called. With the fixed-value constructor
  // the value is already set, so the null timer is never touched.
  explicit StepTimeout(const FetchTimer& timer) : timer_(&timer) {}

  int32_t milliseconds() {
    if (!milliseconds_) milliseconds_ = timer_->remainingMilliseconds();
    return *milliseconds_;
  }

 private:
  const FetchTimer* timer_ = nullptr;
  std::optional<int32_t> milliseconds_;
};

// After the members are built, the constructor resolves the four trigger-clock attributes in the
// registry the session attributes just filled. Registration with the library comes last, once
// every collaborator exists.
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
      onDemand_(std::make_unique<OnDemandAttributes>(*this)),
      aliases_(std::make_unique<AliasedAttributeMap>(makeMtickAttributeAliases())),
      mtickAdjustment_(std::make_unique<MtickAdjustmentImpl>(*hardware_, registry_)),
      mtickAttributeController_(std::make_unique<MtickAttributeControllerImpl>(registry_, *aliases_)),
      mtickController_(std::make_unique<MtickControllerImpl>(transition_, hardwareIsDone_)),
      mtickDriverClient_(std::make_unique<MtickDriverClientImpl<ScopeSession>>(*this)),
      mtickTimestampAdjuster_(std::make_unique<MtickTimestampAdjusterImpl<ScopeSession>>(*this)),
      lockController_(std::make_unique<clientLockController>()),
      mtickClient_(std::make_unique<ajelch::AJELClientImpl>(
          mtickAdjustment_.get(), mtickAttributeController_.get(), mtickController_.get(),
          mtickDriverClient_.get(), nullptr, nullptr, mtickTimestampAdjuster_.get(),
          lockController_->functions(), static_cast<uint32_t>(sessionId_))) {
  // Cached as pointers into the registry, which lives as long as the session.
  mtickCorrection_ = &registry_.getPublicAttribute<bool>(kMtickTimestampCorrection, nullptr);
  mtickMaster_ = &registry_.getPublicAttribute<uint32_t>(kMtickReferenceTriggerMaster, nullptr);
  mtickUnitMultiplier_ = &registry_.getPublicAttribute<uint32_t>(kMtickUnitMultiplier, nullptr);
  mtickUnitFrequency_ = &registry_.getPublicAttribute<double>(kMtickUnitFrequency, nullptr);
  registerWithMtick();
}

ScopeSession::~ScopeSession() {
  try {
    // Uses the same conditions as registration, so only a session that could have registered
    // unregisters. Only std::exception is caught here.
    if (!hardware_->isSimulated() && lockController_->loaded()) mtickClient_->unregisterSession();
  } catch (const std::exception&) {
    // Closing goes on without the library.
  }
}

void ScopeSession::registerWithMtick() {
  // Simulated hardware or an unloaded library skips registration. Only qverr::Exception is
  // swallowed; any other exception escapes the constructor.
  if (hardware_->isSimulated() || !lockController_->loaded()) return;
  try {
    mtickClient_->registerSession(static_cast<uint32_t>(sessionId_));
  } catch (const qverr::Exception&) {
    // Without the library the session works unsynchronized.
  }
}

std::string ScopeSession::getResourceName() const { return resourceName_; }

void ScopeSession::verify() {
  std::lock_guard<std::mutex> hold(sessionLock());
  transition_.verify();
}

void ScopeSession::invalidate() {
  std::lock_guard<std::mutex> hold(sessionLock());
  transition_.invalidate();
}

void ScopeSession::commit() {
  std::lock_guard<std::mutex> hold(sessionLock());
  // A fault seen before commit makes the expert invalid and uncommits the session first, so the
  // commit below rebuilds every setting.
  if (hasStatusFaultA() || hasStatusFaultB()) {
    // The board may have lost its settings: every commit builder runs again.
    if (ScopeExpert* expert = stateDelegate_.getExpert()) expert->invalidate();
    transition_.uncommit();
  }
  transition_.commit();
  qverr::OwnedStatus local;
  // After committing, the device flags are checked as errors, and a negative code is raised.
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

void ScopeSession::fetch(double timeoutSeconds, void* const* sampleBuffers,
                         WaveformInfo* const* waveformInfos) {
  std::lock_guard<std::mutex> hold(sessionLock());
  // Declared before the plan, whose items point into it.
  PowerOfTwoFetchStrategy strategy;
  if (!stateDelegate_.isInitiated()) {
    qverr_raise(kNotInitiatedCode, "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x02AL)", kFile, 203,
                noDetail);
  }
  FetchParameters& parameters = fetchParameters_;
  // Fills the session's stored parameters, which the plan and the checks below read.
  stateDelegate_.fetchVerify(parameters);

  // The caller's arrays hold one entry per record and channel; the plan checks that count.
  uint64_t entries = 0;
  // On overflow the count becomes 0, so the spans given to the plan are empty.
  if (__builtin_mul_overflow(parameters.numberOfRecords, countChannels(parameters.channelSet.mask),
                             &entries)) {
    entries = 0;
  }
  std::span<void* const> buffers;
  std::span<WaveformInfo* const> infos;
  // A null array stays an empty span.
  if (sampleBuffers != nullptr) buffers = {sampleBuffers, static_cast<size_t>(entries)};
  if (waveformInfos != nullptr) infos = {waveformInfos, static_cast<size_t>(entries)};
  std::vector<FetchItem> plan;
  strategy.buildFetchPlan(plan, parameters, &readPointers_, buffers, infos);

  const uint64_t done = hardware_->getRecordsDone();
  // Written as a subtraction so that firstRecord + numberOfRecords cannot overflow. Example:
  // firstRecord 2, three records and 4 done give 4 - 2 = 2 < 3, so the last record is still
  // pending.
  const bool lastRecordPending =
      done < parameters.firstRecord || done - parameters.firstRecord < parameters.numberOfRecords;
  if (timeoutSeconds == 0.0 && lastRecordPending) {
    // A fetch that does not wait takes what the record in progress has so far.
    bool available = false;
    // The record whose samples are counted is the one in progress, whose index equals the number
    // of records done.
    std::optional<uint64_t> record = done;
    const uint64_t points = computeFetchPoints(record, available);
    // Records not yet started have nothing to fetch.
    dropItemsAfter(plan, done);
    const bool nothingSinceTrigger = points == 0 && (parameters.relativeTo == kFetchRelativeToPretrigger ||
                                                     parameters.relativeTo == kFetchRelativeToTrigger);
    if (!available || nothingSinceTrigger) {
      // The in-progress record is dropped entirely when its samples are unavailable, or when no
      // point has arrived yet and the fetch is relative to the trigger.
      std::erase_if(plan, [done](const FetchItem& item) { return item.record() == done; });
    }
    for (FetchItem& item : plan) {
      // The remaining items of the in-progress record are cut to the points acquired so far.
      if (item.record() == done) item.limitSampleCount(points);
    }
    if (plan.empty()) {
      qverr_raise(kNothingToFetchCode, "((((-2147483647L-1) + 0x3FFA0000L) + 0x4000)+0x016L)", kFile, 233,
                  noDetail);
    }
  }

  // Board warnings are merged into the call status before any transfer.
  mergeDeviceStatus();
  // One timer covers the whole fetch, and each item's wait and transfer get only what is left of
  // it.
  const FetchTimer timer(timeoutSeconds);
  MtickReads reads(*this);
  for (FetchItem& item : plan) {
    // A new StepTimeout per item reads the remaining time afresh.
    StepTimeout stepTimeout(timer);
    applyMtickStep(item, stepTimeout, reads);
    try {
      hardware_->fetch(item, timer.remainingMilliseconds());
    } catch (const hsaiMrecacq::FetchTransferError&) {
      // A failed transfer leaves the board stuck, so the acquisition is torn down before the
      // original exception is rethrown.
      endStalledAcquisition();
      throw;
    }
  }
}

// Invalidates the expert, resets the acquisition and uncommits, swallowing any std::exception at
// each step.
void ScopeSession::endStalledAcquisition() noexcept {
  // Each step runs whatever the one before did: the caller gets the transfer's own failure.
  try {
    if (ScopeExpert* expert = stateDelegate_.getExpert()) expert->invalidate();
  } catch (const std::exception&) {
  }
  try {
    hardware_->resetAcquisition();
  } catch (const std::exception&) {
  }
  try {
    transition_.uncommit();
  } catch (const std::exception&) {
  }
}

void ScopeSession::readMtickMeasurement(double& seconds) {
  std::lock_guard<std::mutex> hold(sessionLock());
  seconds = hardware_->fetchSynchronizationMeasurement(1000);
}

void ScopeSession::runMtickSyncStep4() {
  std::lock_guard<std::mutex> hold(sessionLock());
  hardware_->startSynchronizationMeasurement();
}

void ScopeSession::runMtickSyncStep5() {
  std::lock_guard<std::mutex> hold(sessionLock());
  hardware_->stopSynchronizationMeasurement();
}

void ScopeSession::runMtickSyncStep6() {
  std::lock_guard<std::mutex> hold(sessionLock());
  hardware_->sendSyncPulse();
}

bool ScopeSession::getMtickRecordTimestamp(uint32_t record, uint64_t& numerator, uint64_t& denominator,
                                           double timeoutSeconds) {
  std::lock_guard<std::mutex> hold(sessionLock());
  // Converted before any lookup, so an unrepresentable timeout throws without touching the
  // hardware.
  const int32_t timeoutMs = timeoutToMilliseconds(timeoutSeconds);
  return computeRecordTimestamp(record, numerator, denominator, timeoutMs);
}

TimestampUnit ScopeSession::timestampUnit() {
  // Both attributes are read on every call.
  return {mtickUnitMultiplier_->getValue(), mtickUnitFrequency_->getValue()};
}

// Uses a fixed timeout and fresh attribute reads for a single item outside a fetch.
void ScopeSession::applyMtickRecordTimestamp(FetchItem& item, int32_t timeoutMs) {
  MtickReads reads(*this);
  StepTimeout timeout(timeoutMs);
  applyMtickStep(item, timeout, reads);
}

void ScopeSession::applyMtickStep(FetchItem& item, StepTimeout& timeout, MtickReads& reads) {
  const bool correct = reads.correction();
  const uint32_t master = reads.master();
  // With correction off, or master 0, the item is left unchanged.
  if (!correct || master == 0) return;
  const FetchRelativeTo relativeTo = item.parameters().relativeTo;
  // Only pretrigger- and trigger-relative fetches need a timestamp. Other fetches take one if it
  // is already at hand, and otherwise go on without it.
  const bool required = relativeTo == kFetchRelativeToPretrigger || relativeTo == kFetchRelativeToTrigger;
  // An optional correction never waits for the master.
  StepTimeout noWait(0);
  StepTimeout& wait = required ? timeout : noWait;
  RecordTimestampEntry* entry = nullptr;
  double offset = 0.0;
  // Timestamps are kept per 32-bit record: a record beyond has none.
  const uint64_t record = item.record();
  if (record <= std::numeric_limits<uint32_t>::max()) {
    entry = lookUpRecordTimestamp(static_cast<uint32_t>(record), wait, reads, offset);
  }
  if (entry != nullptr) {
    // The board is shifted once per record. Later items of the same record, such as other
    // channels, reuse the cached entry without shifting again.
    if (!entry->applied) {
      // The offset is turned into whole samples at the item's decimated rate.
      const int64_t shift = recordShiftSamples(offset, item.parameters().decimatedSampleRate);
      hardware_->adjustReferenceTriggers(record, {shift}, wait.milliseconds());
      entry->applied = true;
    }
    // Every item of a found record carries the offset, whether or not this call shifted the board.
    item.setMtickTimestamp(offset);
    return;
  }
  // A missing timestamp raises an error only for a required correction; an optional one leaves the
  // item as it was.
  if (required) {
    qverr_raise(kTimestampNotFoundCode, "((((-2147483647L-1) + 0x3FFA0000L) + 0x2000)+0x0003L)", kFile, 592,
                noDetail);
  }
}

double ScopeSession::getRecordTimestampOffset(uint32_t record, int32_t timeoutMs, bool& found) {
  MtickReads reads(*this);
  StepTimeout timeout(timeoutMs);
  double offset = 0.0;
  // found reports whether a timestamp was available, and the offset stays 0.0 when none was.
  found = lookUpRecordTimestamp(record, timeout, reads, offset) != nullptr;
  return offset;
}

RecordTimestampEntry* ScopeSession::lookUpRecordTimestamp(uint32_t record, StepTimeout& timeout,
                                                          MtickReads& reads, double& offset) {
  // The offset reads 0.0 on every null return.
  offset = 0.0;
  uint64_t numerator = 0;
  // Starts at 1 so that the zero-denominator check rejects only a fraction the library actually
  // returned.
  uint64_t denominator = 1;
  RecordTimestampEntry* entry = recordTimestamps_.find(record);
  bool found = false;
  // The cache is consulted first, and only a miss asks the hardware or the library.
  if (entry == nullptr) {
    const uint32_t master = reads.master();
    // A session that is itself the master measures its own trigger time instead of asking the
    // library.
    if (master == static_cast<uint32_t>(sessionId_)) {
      entry = measureRecordTimestamp(record, timeout.milliseconds(), reads);
    } else {
      const int32_t timeoutMs = timeout.milliseconds();
      // A positive timeout in milliseconds becomes seconds for the timer; zero or negative values
      // are passed on unchanged.
      const FetchTimer timer(timeoutMs > 0 ? timeoutMs / 1000.0 : static_cast<double>(timeoutMs));
      try {
        for (;;) {
          // The library is asked at least once, even with no time left, and it yields between
          // tries. A throw counts as not found.
          found = mtickClient_->getRefTimestamp(master, record, &numerator, &denominator);
          qvapal_yield();
          if (found || timer.expired()) break;
        }
      } catch (const std::exception&) {
        found = false;
      }
    }
  }
  if (entry != nullptr) {
    numerator = entry->numerator;
    denominator = entry->denominator;
    found = true;
  }
  // A fraction without a denominator, or a unit that gives none, is no timestamp.
  if (!found || denominator == 0 || !reads.unitValid()) return nullptr;
  // A library result is cached unapplied, so the first item that uses it shifts the board.
  if (entry == nullptr) entry = &recordTimestamps_.findOrInsert({record, numerator, denominator, false});
  offset = reads.offset(numerator, denominator);
  return entry;
}

RecordTimestampEntry* ScopeSession::measureRecordTimestamp(uint32_t record, int32_t timeoutMs,
                                                           MtickReads& reads) {
  bool valid = false;
  // valid is false when the board has no trigger time for the record within the timeout.
  const double seconds = hardware_->getRecordTriggerTime(record, timeoutMs, valid);
  if (!valid) return nullptr;
  uint64_t numerator = 0;
  uint64_t denominator = 0;
  // A trigger time that makes no fraction in the current unit is not cached.
  if (!makeTimestampFraction(seconds, reads.unit(), numerator, denominator)) return nullptr;
  return &recordTimestamps_.findOrInsert({record, numerator, denominator, false});
}

bool ScopeSession::computeRecordTimestamp(uint32_t record, uint64_t& numerator, uint64_t& denominator,
                                          int32_t timeoutMs) {
  // A cached fraction is returned without waiting, whether or not it was applied.
  if (recordTimestamps_.find(record, numerator, denominator)) return true;
  MtickReads reads(*this);
  const RecordTimestampEntry* entry = measureRecordTimestamp(record, timeoutMs, reads);
  if (entry == nullptr) return false;
  numerator = entry->numerator;
  denominator = entry->denominator;
  return true;
}

double ScopeSession::timestampFractionToSeconds(uint64_t numerator, uint64_t denominator) {
  return timestampFractionToOffset(numerator, denominator, timestampUnit());
}

void ScopeSession::validateTriggerEdge(int32_t edge) {
  // Edges 0 through 3 are accepted.
  if (edge < 0 || edge > 3) {
    qverr_raise(kInvalidValueCode, "(((-2147483647L-1) + 0x3FFA0000L) + 0x10)", kFile, 379, noDetail);
  }
}

void ScopeSession::sendSoftwareTrigger(int32_t edge) {
  std::lock_guard<std::mutex> hold(sessionLock());
  // The edge is checked before any call to the board.
  validateTriggerEdge(edge);
  hardware_->sendSoftwareTrigger(static_cast<uint32_t>(edge));
}

void ScopeSession::resetAttribute(int32_t id, const char* channelName) {
  std::lock_guard<std::mutex> hold(sessionLock());
  registry_.findAttribute(id, channelName).reset();
}

AcquisitionStatus ScopeSession::getAcquisitionStatus() {
  mergeDeviceStatus();
  // Only a running session whose board is not done reports in progress. Every other state,
  // including not initiated, reports complete.
  if (transition_.getState() == kSessionStateRunning && !hardware_->isAcquisitionDone()) {
    return kAcquisitionStatusInProgress;
  }
  return kAcquisitionStatusComplete;
}

double ScopeSession::getFetchPointsAsDouble() {
  bool available = false;
  // No record given means the fetch's first record is used.
  return static_cast<double>(getFetchPoints(std::nullopt, available));
}

uint64_t ScopeSession::getFetchPoints(std::optional<uint64_t> record, bool& available) {
  // The points are computed before the status is merged, so a status failure cannot hide the count
  // already taken.
  const uint64_t points = computeFetchPoints(record, available);
  mergeDeviceStatus();
  return points;
}

uint64_t ScopeSession::computeFetchPoints(std::optional<uint64_t>& record, bool& available) {
  available = false;
  // With no acquisition, nothing is available and the record reads as empty.
  if (!stateDelegate_.isInitiated()) {
    record.reset();
    return 0;
  }
  FetchParameters parameters;
  stateDelegate_.fetchVerify(parameters);
  if (!record) record = parameters.firstRecord;
  FetchRelativeTo relativeTo = parameters.relativeTo;
  int64_t offset = parameters.offset;
  if (relativeTo == kFetchRelativeToReadPointer) {
    const uint32_t mask = parameters.channelSet.mask;
    // The lowest channel in the mask decides, and a mask of 0 falls back to channel 0. Example:
    // mask 0b0100 selects channel 2.
    const size_t channel = mask == 0 ? 0 : static_cast<size_t>(__builtin_ctz(mask));
    if (channel < readPointers_.size()) {
      const ChannelReadPointer& pointer = readPointers_[channel];
      // The read pointer counts only when it sits on the record being asked about.
      if (pointer.record == record) offset = addPosition(offset, pointer.position);
    }
    // A read-pointer offset has been turned into one from the record's start, which is what the
    // board understands.
    relativeTo = kFetchRelativeToStart;
  }
  return hardware_->getAvailableSamples(*record, relativeTo, offset, available);
}

uint64_t ScopeSession::getRecordsDone() {
  // Before initiation the board is not asked and no status is merged.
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
  // A status that already holds an error is returned as it is, without reading the board.
  if (status.code < 0) return status.code;
  DeviceStatusFlags flags;
  hardware_->getDeviceStatus(flags);
  // Each flag's entry replaces the text only when its code is taken.
  auto merge = [&status](int32_t code, int32_t line) -> qverr_JsonCursor {
    // When the code would not replace the status, an empty cursor is returned, and the detail
    // added to it goes nowhere.
    if (!qverr_codeWouldStore(status.code, code)) return {};
    qverr_storeError(status, code, "code", kFile, line);
    return qverr_openOrderedData(status);
  };
  // Channel overload is reported only as a warning, so it is skipped when checking for errors, as
  // after a commit.
  if (!asErrors && flags.overloadedChannels != 0) {
    const std::vector<uint32_t> channels = channelMaskToList(flags.overloadedChannels);
    merge(qvmxl::kWarningChannelOverload, 282)
        .addUInt32ListUsage(ChannelListUsage("kUsageTypeChannelName", channels));
  }
  // Both status faults are errors in either mode, while PLL, clock and DC power flags become
  // warnings or errors depending on asErrors.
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
  // The flags are read afresh, and a PLL unlock also counts here.
  return flags.pllUnlocked || flags.statusFaultA;
}

bool ScopeSession::hasStatusFaultB() {
  DeviceStatusFlags flags;
  hardware_->getDeviceStatus(flags);
  return flags.statusFaultB;
}

void ScopeSession::mergeDeviceStatus() {
  qverr::OwnedStatus local;
  // Any non-zero code, warning or error, is merged; a thread with no begun call status drops it.
  if (checkDeviceStatus(local.status, false) != 0) mergeIntoCallStatus(local.status);
}

qverr::Status& ScopeSession::beginCallStatus() {
  std::lock_guard<std::mutex> hold(callStatusLock_);
  // Keyed by thread so that concurrent calls keep separate statuses. The unique_ptr keeps the
  // returned reference valid while other threads add entries to the map.
  std::unique_ptr<qverr::OwnedStatus>& record = callStatus_[std::this_thread::get_id()];
  if (!record) record = std::make_unique<qverr::OwnedStatus>();
  // A reused record is cleared so that a call never sees the previous call's status.
  qverr_clearStatus(&record->status);
  return record->status;
}

int32_t ScopeSession::takeCallStatus(qverr::Status* caller) {
  std::unique_ptr<qverr::OwnedStatus> record;
  {
    std::lock_guard<std::mutex> hold(callStatusLock_);
    auto it = callStatus_.find(std::this_thread::get_id());
    if (it == callStatus_.end()) return 0;
    record = std::move(it->second);
    callStatus_.erase(it);
  }
  const int32_t code = record ? record->status.code : 0;
  // Only a non-zero status is moved, and only to a non-null caller; the code is returned either
  // way.
  if (code != 0 && caller != nullptr) qverr_moveStatus(caller, &record->status);
  return code;
}

void ScopeSession::mergeIntoCallStatus(qverr::Status& status) {
  std::lock_guard<std::mutex> hold(callStatusLock_);
  auto it = callStatus_.find(std::this_thread::get_id());
  if (it == callStatus_.end() || !it->second) return;
  // The given status is moved into this thread's call status, which keeps or replaces its code as
  // qverr decides.
  qverr_moveStatus(&it->second->status, &status);
}

void ScopeSession::resetTerminalToDefault(rocout::RoCoSessionInterface& routing,
                                          const std::string& deviceName,
                                          const rocout::TerminalIteratorRef& terminal) {
  // Example: device Dev1 and terminal PFI0 give /Dev1/PFI0.
  const std::string path = "/" + deviceName + "/" + terminal.getName();
  try {
    routing.resetTerminal(path.c_str(), "default");
  } catch (const qverr::Exception&) {
    // One terminal the library cannot reset does not keep the others from theirs.
  }
}

void ScopeSession::releaseAllRoutes() {
  std::lock_guard<std::mutex> hold(sessionLock());
  rocout::TerminalContainerGuard terminals(
      *routing_, routing_->getTerminalNamesAndAttributesForDevice(routingDeviceName_.c_str(), {}));
  // Every terminal of the device is reset to its default, and each one's failure is swallowed.
  terminals.forEachTerminal(
      TerminalVisitor(&ScopeSession::resetTerminalToDefault, routing_.get(), routingDeviceName_));
  // Runs after the routes are reset and leaves the reference clock unexported.
  hardware_->commitReferenceClockExport(kClockingTerminalNoSource);
}

// Explicit instantiations of the helpers the constructor builds for this session type.
template class MtickDriverClientImpl<ScopeSession>;
template class MtickTimestampAdjusterImpl<ScopeSession>;

}  // namespace qvsdo
