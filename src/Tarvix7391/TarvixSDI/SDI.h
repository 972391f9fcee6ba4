// The plug-in's client of the device-support library: one per IVI session, holding the device
// session's handle. Every device request of the plug-in passes here, and every failure comes back
// as an IVI status already recorded on the session.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "api/TarvixSDI.h"
#include "ivibinding/DriverAttributes.h"
#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"
#include "plugin/AttributeHandlerInterface.h"
#include "plugin/WaveformInfo.h"

namespace qverr {
struct Status;
}
namespace qvslid {
class ChannelParser;
}

namespace tarvixsdi {

// The device-support exports the client calls; the real ones unless a test scripts others.
struct SdiFunctions {
  decltype(&TarvixSDI_OpenSession) openSession;
  decltype(&TarvixSDI_OpenSimulatedSession) openSimulatedSession;
  decltype(&TarvixSDI_CloseSession) closeSession;
  decltype(&TarvixSDI_Commit) commit;
  decltype(&TarvixSDI_Initiate) initiate;
  decltype(&TarvixSDI_Abort) abort;
  decltype(&TarvixSDI_Fetch) fetch;
  decltype(&TarvixSDI_SendSoftwareTriggerEdge) sendSoftwareTriggerEdge;
  decltype(&TarvixSDI_ReleaseAllRoutes) releaseAllRoutes;
  decltype(&TarvixSDI_ResetAttribute) resetAttribute;
  decltype(&TarvixSDI_SetAttributeInt32) setAttributeInt32;
  decltype(&TarvixSDI_SetAttributeInt64) setAttributeInt64;
  decltype(&TarvixSDI_SetAttributeDouble) setAttributeDouble;
  decltype(&TarvixSDI_SetAttributeBoolean) setAttributeBoolean;
  decltype(&TarvixSDI_SetAttributeString) setAttributeString;
  decltype(&TarvixSDI_GetAttributeInt32) getAttributeInt32;
  decltype(&TarvixSDI_GetAttributeInt64) getAttributeInt64;
  decltype(&TarvixSDI_GetAttributeUIntPtr) getAttributeUIntPtr;
  decltype(&TarvixSDI_GetAttributeWithOptionsInt32) getAttributeWithOptionsInt32;
  decltype(&TarvixSDI_GetAttributeWithOptionsInt64) getAttributeWithOptionsInt64;
  decltype(&TarvixSDI_GetAttributeWithOptionsDouble) getAttributeWithOptionsDouble;
  decltype(&TarvixSDI_GetAttributeWithOptionsBoolean) getAttributeWithOptionsBoolean;
  decltype(&TarvixSDI_GetAttributeWithOptionsString) getAttributeWithOptionsString;
};

const SdiFunctions& deviceSupportFunctions();

// Device-support attributes whose addresses of IVI range tables the client copies at open, in
// the order of rangeTable's index.
inline constexpr ViAttr kRangeTableAttributes[] = {TARVIXSDI_ATTR_RANGE_TABLE_HIGH_IMPEDANCE_RANGES,
                                                   TARVIXSDI_ATTR_RANGE_TABLE_OTHER_IMPEDANCE_RANGES,
                                                   TARVIXSDI_ATTR_RANGE_TABLE_HIGH_IMPEDANCE_THRESHOLDS,
                                                   TARVIXSDI_ATTR_RANGE_TABLE_OTHER_IMPEDANCE_THRESHOLDS,
                                                   TARVIXSDI_ATTR_RANGE_TABLE_SAMPLE_RATES,
                                                   TARVIXSDI_ATTR_RANGE_TABLE_RECORD_LENGTHS};
inline constexpr int kRangeTableCount = 6;

class tSDI : public tarvixcommon::AttributeHandlerInterface {
 public:
  // The table must outlive the client.
  explicit tSDI(const SdiFunctions& functions = deviceSupportFunctions());
  tSDI(const tSDI&) = delete;
  tSDI& operator=(const tSDI&) = delete;
  // Closes a session still open.
  virtual ~tSDI();

  ViStatus SetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean value) override;
  ViStatus GetAttributeBoolean(ViConstString channelName, ViAttr id, ViBoolean* value) override;
  ViStatus SetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32 value) override;
  ViStatus GetAttributeInt32(ViConstString channelName, ViAttr id, ViInt32* value) override;
  ViStatus SetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64 value) override;
  ViStatus GetAttributeInt64(ViConstString channelName, ViAttr id, ViInt64* value) override;
  ViStatus SetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64 value) override;
  ViStatus GetAttributeDouble(ViConstString channelName, ViAttr id, ViReal64* value) override;
  ViStatus SetAttributeString(ViConstString channelName, ViAttr id, ViConstString value) override;
  ViStatus GetAttributeString(ViConstString channelName, ViAttr id, tarvixcommon::tValueSink sink) override;
  ViStatus getReservedAttribute(ViConstString channelName, ViAttr id, void* value) override;
  ViStatus ResetAttribute(ViConstString channelName, ViAttr id) override;
  ViStatus GetAttributeWithOptionsInt32(ViConstString channelName, ViAttr id, ViInt32 option,
                                        ViInt32* value) override;
  ViStatus GetAttributeWithOptionsInt64(ViConstString channelName, ViAttr id, ViInt32 option,
                                        ViInt64* value) override;
  ViStatus GetAttributeWithOptionsDouble(ViConstString channelName, ViAttr id, ViInt32 option,
                                         ViReal64* value) override;
  ViStatus GetAttributeWithOptionsString(ViConstString channelName, ViAttr id, ViInt32 option, ViInt32 bufferSize,
                                         ViChar* buffer, tarvixcommon::tValueSink sink) override;
  ViStatus GetAttributeWithOptionsBoolean(ViConstString channelName, ViAttr id, ViInt32 option,
                                          ViBoolean* value) override;
  // False only when the device-support session does not have the attribute. Each attribute is asked
  // once per device session, whose attributes stay from its open to its close.
  bool hasAttribute(ViConstString channelName, ViAttr id, ViInt32 type) override;

  // Opens the device session (simulated when the engine says so) and copies its range tables. A
  // session already open and the names stay as they were unless the new one opens.
  virtual ViStatus open(ViSession vi, ViConstString resourceName, ViConstString routingDeviceName,
                        ViConstString bitfilePath);
  virtual ViStatus abort();
  // A new session with the bitfile path of attribute 1150375, its routes released.
  virtual ViStatus reset();
  // A new session with the bitfile downloaded again; when that fails, a plain open still leaves a
  // session open while the forced attempt's error is returned.
  virtual ViStatus resetDevice();
  // 0 without a device-support call when no session is open.
  virtual ViStatus close();
  virtual ViStatus commit();
  virtual ViStatus initiate();
  virtual ViStatus getAcquisitionStatus(ViInt32* status);
  virtual ViStatus sendSoftwareTriggerEdge(ViInt32 edge);
  // Nothing is reserved: answers 0 and writes nothing.
  virtual ViStatus getReservedAttributeWithOptions(ViConstString channelName, ViAttr id, ViInt32 option, void* value);
  // One data pointer and one waveform record per record and listed channel, record-major in the
  // list's order; handed down record by record in ascending channel order.
  virtual ViStatus fetch(const qvslid::ChannelParser& channels, ViReal64 timeoutSeconds, ViInt32 samplesPerWaveform,
                         ViInt32 dataType, void** data, tarvixcommon::tWaveformInfo* infos);

  // Copies table `index` from the address its attribute holds; an earlier copy is released.
  void readRangeTable(int index, qverr::Status& status);

  IviRangeTable* rangeTable(int index) { return &rangeTables_[index]; }
  TarvixSDI_Handle handle() const { return handle_; }

 private:
  // Opens into `handle`, which holds the new session whenever one was opened.
  void openSequence(ViConstString resourceName, ViConstString routingDeviceName, bool forceDownload,
                    ViConstString bitfilePath, TarvixSDI_Handle& handle, qverr::Status& status);
  ViStatus reopen(bool forceDownload, int32_t pathLine);
  // The last step of every operation: 0, or the status recorded on the session.
  ViStatus conclude(qverr::Status& status);

  const SdiFunctions& functions_;
  IviRangeTable rangeTables_[kRangeTableCount] = {};
  std::unique_ptr<IviRangeTableEntry[]> rangeEntries_[kRangeTableCount];
  TarvixSDI_Handle handle_ = 0;
  // The answers of hasAttribute for the device session `knownFor_`, by identifier and channel.
  std::map<std::pair<ViAttr, std::string>, bool> known_;
  TarvixSDI_Handle knownFor_ = 0;
  qvhtl::String resourceName_;
  qvhtl::String routingDeviceName_;
  ViSession vi_ = 0;
};

}  // namespace tarvixsdi
