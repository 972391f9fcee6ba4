// The plug-in session of the 7391: one per IVI session, anchored in attribute 1100111 by
// MakeMeAScope. It finds the device, opens the device-support session through its client, builds
// the channel tables and registers the driver's attributes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "TarvixSDI/SDI.h"
#include "TarvixSDI/sysapi/ScopeSysapiInterface.h"
#include "ivibinding/IviEngine.h"
#include "platform/HtlString.h"
#include "platform/HtlVector.h"
#include "plugin/CachedChannelData.h"
#include "plugin/TarvixBasicImpl.h"

namespace qverr {
struct Status;
}
namespace tarvixcommon {
class tConfigurationSnapshot;
}

namespace tarvixsdi {

class tSDIBaseImpl : public tarvixcommon::cTarvixBasicImpl {
 public:
  // Takes the client out of the holder.
  explicit tSDIBaseImpl(std::unique_ptr<tSDI>& client);
  ~tSDIBaseImpl() override;

  ViStatus IviInit(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset, ViSession vi) override;
  ViStatus IviClose(ViSession vi) override;
  ViStatus Commit(ViSession vi) override;
  ViStatus ActualNumWfms(ViSession vi, ViConstString channelList, ViInt32* numWfms) override;
  ViStatus FetchToDestination(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                              ViInt32 dataType, void* samples, tarvixcommon::tWaveformInfo* info,
                              tarvixcommon::iFetchDestination* destination) override;
  ViStatus FetchComplex(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                        ViInt32 dataType, void* data, tarvixcommon::tWaveformInfo* info) override;
  ViStatus InitiateAcquisition(ViSession vi) override;
  ViStatus Abort(ViSession vi) override;
  ViStatus AcquisitionStatus(ViSession vi, ViInt32* status) override;
  ViStatus SendSoftwareTriggerEdge(ViSession vi, ViInt32 which) override;
  ViStatus reset(ViSession vi) override;
  ViStatus ResetDevice(ViSession vi) override;
  ViStatus self_test(ViSession vi, int16_t* result, ViChar* message) override;
  ViStatus ProbeCompensationSignalStart(ViSession vi) override;
  ViStatus ProbeCompensationSignalStop(ViSession vi) override;
  ViStatus CalFetchDate(ViSession vi, ViInt32 calType, ViInt32* year, ViInt32* month, ViInt32* day) override;
  ViStatus CalFetchTemperature(ViSession vi, ViInt32 calType, ViReal64* temperature) override;
  ViStatus CalSelfCalibrate(ViSession vi, ViConstString channelList, ViInt32 option) override;
  ViStatus GetStartTimestampInformation(ViSession vi, uint32_t* fractionLow, uint32_t* fractionHigh,
                                        uint32_t* secondsLow, uint32_t* secondsHigh,
                                        ViReal64* deviceStartTime) override;
  ViStatus GetScalingCoefficients(ViSession vi, ViConstString channelList, ViInt32 bufferSize,
                                  ViReal64* coefficients, ViInt32* count) override;
  ViStatus GetNormalizationCoefficients(ViSession vi, ViConstString channelList, ViInt32 bufferSize,
                                        ViReal64* coefficients, ViInt32* count) override;
  ViStatus CachedFetch(ViSession vi, ViConstString channelList, ViInt32 numSamples, ViInt32 dataType,
                       void* data, tarvixcommon::tWaveformInfo* info) override;
  ViStatus RequestPrivilege(ViSession vi, ViInt32 value) override;

  // The driver's attributes, in the table's order, then the measurement and calibration ones.
  ViStatus RegisterAttributes(ViSession vi) override;
  // Every attribute with a default or a user's value back to its default.
  ViStatus ApplyInitialState(ViSession vi) override;
  // The base step after the maximum input frequency of every channel is reset.
  ViStatus AutoSetupVertical(ViSession vi, ViInt32* triggerChannel, ViReal64* triggerLevel,
                             ViReal64* peakToPeak, ViReal64* probeAttenuations) override;
  // Channel "0"'s input impedance read at initialization; 1 MOhm before.
  ViReal64 GetHighInputImpedance() override { return inputImpedance_; }

  // Initialization with the bitfile the caller names.
  virtual ViStatus IviInitWithExtensions(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset,
                                         ViSession vi, ViConstString bitfilePath);
  ViStatus InitializationRefusal(ViSession vi) override;
  void InitializationFailedAfterObject() override;

  // The bitfile from the DriverSetup tags, the registry's bitfile folder and the model name.
  ViStatus computeBitfilePath(ViSession vi, qvhtl::String& path);
  // The registry's bitfile folder, ending in '/'; nothing once the status holds an error.
  static void getBitfileDirectory(bool extensionBitfile, qvhtl::String& directory, qverr::Status& status);
  ViStatus buildChannelTable(ViSession vi, ViInt32 count);
  ViStatus registerCalibrationAttributes(ViSession vi);

  tSDI& client() { return *client_; }

 protected:
  // Host time and device time of the last initiate; nothing is stored when a read fails.
  ViStatus captureStartTimestamp();
  // Marks channel 1150501 of every channel of the table: true when listed.
  ViStatus selectFetchChannels(ViSession vi, const qvhtl::Vector<uint32_t>& listed);
  ViStatus getChannelCoefficients(ViSession vi, ViConstString channelList, ViInt32 bufferSize,
                                  ViReal64* coefficients, ViInt32* count, ViAttr first, ViAttr second);

  tarvixcommon::tCachedChannelData cache_;
  // Fraction low, fraction high, seconds low, seconds high of a 128-bit time since 1904-01-01 UTC.
  uint32_t startTimestamp_[4] = {};
  double relativeInitialTime_ = 0.0;
  std::unique_ptr<ScopeSysapiInterface> sysapi_;

 private:
  enum class Made { kNothing, kWhole, kHalf };

  // An initialization opened the device-support session or registered attributes: another one
  // would collide with what it made. Asked only inside an initialization, which keeps every other
  // call out (InitializationScope).
  bool initialized();
  // The initialization once InitializationRefusal answered 0; what it made is kept in made_.
  ViStatus initializeWithBitfile(ViConstString resourceName, ViBoolean reset, ViSession vi,
                                 ViConstString bitfilePath);
  ViStatus initializeSteps(ViConstString resourceName, ViBoolean reset, ViSession vi,
                           ViConstString bitfilePath, bool& completed);
  // A configuration taken from the device-support session the client replaced written to the new
  // one, the probe compensation signal started again when it ran in the old one, and committed.
  ViStatus restoreConfiguration(ViSession vi, tarvixcommon::tConfigurationSnapshot& configuration,
                                bool probeCompensation);
  // The engine's values invalidated and the defaults applied after the client replaced its session.
  ViStatus afterNewDeviceSession(ViSession vi, ViStatus replaced);

  std::unique_ptr<tSDI> client_;
  // What the initializations made: the whole session, or, when one failed after the device opened,
  // half of it, which only a close takes away. Read by calls that run beside other threads' calls.
  std::atomic<Made> made_{Made::kNothing};
  double inputImpedance_ = 1.0e6;
  qvhtl::String resourceName_;
  qvhtl::String routingDeviceName_;
};

// Callbacks of the registration table.
namespace bodies {
ViStatus writeTriggerSource(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                            ViConstString value);
ViStatus writeMinSampleRate(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus writeTimePerRecord(ViSession vi, ViSession io, ViConstString channelName, ViAttr id, ViReal64 value);
ViStatus readUnsupportedDelay(ViSession vi, ViSession io, ViConstString channelName, ViAttr id,
                              ViReal64* value);
}  // namespace bodies
inline constexpr auto writeTriggerSource = tarvixcommon::engineCallback<bodies::writeTriggerSource>;
inline constexpr auto writeMinSampleRate = tarvixcommon::engineCallback<bodies::writeMinSampleRate>;
inline constexpr auto writeTimePerRecord = tarvixcommon::engineCallback<bodies::writeTimePerRecord>;
inline constexpr auto readUnsupportedDelay = tarvixcommon::engineCallback<bodies::readUnsupportedDelay>;

}  // namespace tarvixsdi
