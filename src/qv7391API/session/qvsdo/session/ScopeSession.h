// The device library's session: one per opened device, real or simulated. Every exported
// operation on a session handle ends here, under the session lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "amiss/SmartSessionStateTransition.h"
#include "atat/AttributeRegistry.h"
#include "atat/ErrorStore.h"
#include "atat/Session.h"
#include "errors/Status.h"
#include "qvsdo/fetch/ChannelReadPointer.h"
#include "qvsdo/mtick/RecordTimestampFraction.h"
#include "qvsdo/mtick/RecordTimestampMap.h"
#include "qvsdo/session/StateDelegate.h"

namespace ajelch {
class AJELClientImpl;
}

namespace iattr {
template <class T>
class PublicAPIAttributeInterface;
}

namespace rocout {
class RoCoSessionInterface;
class TerminalIteratorRef;
}  // namespace rocout

namespace qvsdo {

class AccessorSet;
class AliasedAttributeMap;
struct AttributeDefaults;
class clientLockController;
class FetchItem;
class HardwareInterface;
class HardwareStatusAttributeGroup;
struct MappedPolicyPair;
class MtickAdjustmentImpl;
class MtickAttributeControllerImpl;
class MtickControllerImpl;
template <class Session>
class MtickDriverClientImpl;
template <class Session>
class MtickTimestampAdjusterImpl;
class ScopeSessionAttributes;
struct WaveformInfo;

enum AcquisitionStatus : int32_t {
  kAcquisitionStatusInProgress = 0,
  kAcquisitionStatusComplete = 1,
};

class ScopeSession : public atat::Session {
 public:
  static constexpr int32_t kAttributeNotFoundCode = static_cast<int32_t>(0xBFFA000C);
  static constexpr int32_t kWrongAttributeTypeCode = static_cast<int32_t>(0xBFFA0014);
  static constexpr int32_t kInternalErrorCode = static_cast<int32_t>(0xBFFA4001);
  static constexpr int32_t kDeviceRunningCode = static_cast<int32_t>(0xBFFA4009);
  static constexpr int32_t kInvalidValueCode = static_cast<int32_t>(0xBFFA0010);

  // The session keeps both references; the device's session class gives the delegate its graph.
  ScopeSession(std::shared_ptr<HardwareInterface> hardware,
               std::shared_ptr<rocout::RoCoSessionInterface> routing, const AttributeDefaults& defaults,
               std::string resourceName, std::string routingDeviceName, int32_t sessionId);
  ~ScopeSession() override;

  std::string getResourceName() const override;
  virtual void onClose() {}

  // The state moves, under the session lock.
  virtual void verify();
  virtual void invalidate();
  // A board reporting a fault is committed afresh; a device-status error after the commit fails it.
  virtual void commit();
  virtual void uncommit();
  virtual void initiate();
  virtual void abort();
  virtual bool isHardwareReady();
  // One buffer and one waveform record per record and fetched channel, record-major. Items
  // fetched before a failure keep their data. A transfer that fails midway ends the acquisition,
  // as the next fetch would otherwise read the stalled request's bytes.
  virtual void fetch(double timeoutSeconds, void* const* sampleBuffers, WaveformInfo* const* waveformInfos);
  // Edges 0 to 3.
  virtual void sendSoftwareTrigger(int32_t edge);
  // The synchronization library's steps on this board, called back through the driver client.
  virtual void readMtickMeasurement(double& seconds);
  virtual void runMtickSyncStep4();
  virtual void runMtickSyncStep5();
  virtual void runMtickSyncStep6();
  // The record's timestamp as this session's board measured it, for the group's other sessions.
  // The timeout becomes whole milliseconds, which must fit an int32.
  virtual bool getMtickRecordTimestamp(uint32_t record, uint64_t& numerator, uint64_t& denominator,
                                       double timeoutSeconds);
  virtual void resetAttribute(int32_t id, const char* channelName);

  // Queries: no lock, as they run inside attribute reads or the session's locked operations. The
  // device status they read goes into the calling thread's call status, never into a failure.
  virtual AcquisitionStatus getAcquisitionStatus();
  virtual double getFetchPointsAsDouble();
  virtual uint64_t getFetchPoints(std::optional<uint64_t> record, bool& available);
  // An empty record means the fetch's first record; the record used is written back.
  virtual uint64_t computeFetchPoints(std::optional<uint64_t>& record, bool& available);
  virtual uint64_t getRecordsDone();
  virtual bool getAutoTriggered();
  // Merges the device's status flags into `status` as errors or warnings; an incoming error is
  // left alone. Returns the status code afterwards.
  virtual int32_t checkDeviceStatus(qverr::Status& status, bool asErrors);
  virtual bool hasStatusFaultA();
  virtual bool hasStatusFaultB();

  // The calling thread's status record for one exported call: created when absent, cleared.
  qverr::Status& beginCallStatus();
  // Ends the calling thread's record: a non-zero code goes into `caller` (when given) by
  // precedence, the record is freed. Returns its code, 0 when the thread had none.
  int32_t takeCallStatus(qverr::Status* caller);

  // Resets every terminal of the routing device to its default, then stops the reference-clock
  // export. A terminal the routing library refuses is skipped.
  void releaseAllRoutes();
  static void validateTriggerEdge(int32_t edge);

  // A real board joins the synchronization library under the session id; a library that fails
  // leaves the session unsynchronized.
  void registerWithMtick();

  // The record's timestamp correction, before the item is fetched: found once per record and
  // acquisition, the board shifted once per record. Only while 8637 is true and 8634 names a master.
  // A fetch reads those attributes and the timestamp unit once for all its items.
  void applyMtickRecordTimestamp(FetchItem& item, int32_t timeoutMs);
  // The offset onto the master's time base; a slave asks the library until found or the time is up.
  double getRecordTimestampOffset(uint32_t record, int32_t timeoutMs, bool& found);
  // From this session's board; kept for the acquisition.
  bool computeRecordTimestamp(uint32_t record, uint64_t& numerator, uint64_t& denominator, int32_t timeoutMs);
  double timestampFractionToSeconds(uint64_t numerator, uint64_t denominator);

  atat::ErrorStore& errorStore() { return errorStore_; }
  atat::AttributeRegistry& registry() { return registry_; }
  const std::string& routingDeviceName() const { return routingDeviceName_; }
  int32_t sessionId() const { return sessionId_; }
  AttributeSessionState getState() { return transition_.getState(); }

 protected:
  HardwareInterface& hardware() { return *hardware_; }
  rocout::RoCoSessionInterface& routing() { return *routing_; }
  StateDelegate& stateDelegate() { return stateDelegate_; }
  amiss::SmartSessionStateTransition& transition() { return transition_; }
  ScopeSessionAttributes& attributes() { return *attributes_; }
  std::vector<ChannelReadPointer>& readPointers() { return readPointers_; }
  RecordTimestampMap& recordTimestamps() { return recordTimestamps_; }
  ajelch::AJELClientImpl& mtickClient() { return *mtickClient_; }

  // A non-zero code of `status` goes into the calling thread's call status, or is dropped when the
  // thread has none.
  void mergeIntoCallStatus(qverr::Status& status);

 private:
  struct OnDemandAttributes;
  class MtickReads;
  class StepTimeout;

  static void resetTerminalToDefault(rocout::RoCoSessionInterface& routing, const std::string& deviceName,
                                     const rocout::TerminalIteratorRef& terminal);
  // checkDeviceStatus as warnings, merged into the call status.
  void mergeDeviceStatus();
  // After a transfer that failed midway: the graph commits afresh, the board drops the request, the
  // session needs a new initiate. Nothing here keeps the transfer's failure from the caller.
  void endStalledAcquisition() noexcept;
  // Attributes 8546 and 10735.
  TimestampUnit timestampUnit();
  void applyMtickStep(FetchItem& item, StepTimeout& timeout, MtickReads& reads);
  // The record's entry with its offset onto the master's time base; null when no usable
  // timestamp was found. One search of the map when the record has an entry.
  RecordTimestampEntry* lookUpRecordTimestamp(uint32_t record, StepTimeout& timeout, MtickReads& reads,
                                              double& offset);
  // The board's time of a record without an entry, kept; null when the board has none.
  RecordTimestampEntry* measureRecordTimestamp(uint32_t record, int32_t timeoutMs, MtickReads& reads);

  atat::ErrorStore errorStore_;
  std::string resourceName_;
  std::string routingDeviceName_;
  int32_t sessionId_;
  atat::AttributeRegistry registry_;
  std::shared_ptr<HardwareInterface> hardware_;
  std::shared_ptr<rocout::RoCoSessionInterface> routing_;
  HardwareIsDone hardwareIsDone_;
  std::vector<ChannelReadPointer> readPointers_;
  // The fetch's resolved parameters, kept between fetches so that each reuses their storage.
  FetchParameters fetchParameters_;
  RecordTimestampMap recordTimestamps_;
  StateDelegate stateDelegate_;
  amiss::SmartSessionStateTransition transition_;
  std::unique_ptr<AccessorSet> accessors_;
  std::unique_ptr<MappedPolicyPair> mapped_;
  std::unique_ptr<ScopeSessionAttributes> attributes_;
  std::unique_ptr<HardwareStatusAttributeGroup> hardwareStatus_;
  std::unique_ptr<OnDemandAttributes> onDemand_;
  // Per thread, so that concurrent callers on one session keep their warnings apart.
  std::mutex callStatusLock_;
  std::unordered_map<std::thread::id, std::unique_ptr<qverr::OwnedStatus>> callStatus_;
  // Read by the Mtick step for every fetched item; found once.
  iattr::PublicAPIAttributeInterface<bool>* mtickCorrection_ = nullptr;
  iattr::PublicAPIAttributeInterface<uint32_t>* mtickMaster_ = nullptr;
  iattr::PublicAPIAttributeInterface<uint32_t>* mtickUnitMultiplier_ = nullptr;
  iattr::PublicAPIAttributeInterface<double>* mtickUnitFrequency_ = nullptr;
  std::unique_ptr<AliasedAttributeMap> aliases_;
  std::unique_ptr<MtickAdjustmentImpl> mtickAdjustment_;
  std::unique_ptr<MtickAttributeControllerImpl> mtickAttributeController_;
  std::unique_ptr<MtickControllerImpl> mtickController_;
  std::unique_ptr<MtickDriverClientImpl<ScopeSession>> mtickDriverClient_;
  std::unique_ptr<MtickTimestampAdjusterImpl<ScopeSession>> mtickTimestampAdjuster_;
  std::unique_ptr<clientLockController> lockController_;
  std::unique_ptr<ajelch::AJELClientImpl> mtickClient_;
};

}  // namespace qvsdo
