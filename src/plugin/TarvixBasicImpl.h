// The generic implementation of the plug-in session interface: members every device needs and the
// default bodies; the device class implements the pure operations.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/APIAttributeMap.h"
#include "plugin/TarvixBase.h"

namespace tarvixcommon {

class iAPIAttribute;
struct tAutoSetupChannelInfo;

class cTarvixBasicImpl : public cTarvixBase {
 public:
  cTarvixBasicImpl() = default;
  cTarvixBasicImpl(const cTarvixBasicImpl&) = delete;
  cTarvixBasicImpl& operator=(const cTarvixBasicImpl&) = delete;
  ~cTarvixBasicImpl() override = default;

#define TARVIX_OVERRIDE_Pure(name, params)
#define TARVIX_OVERRIDE_Unsupported(name, params) ViStatus name params override;
#define TARVIX_OVERRIDE_Unrecorded TARVIX_OVERRIDE_Unsupported
#define TARVIX_OVERRIDE_Pending TARVIX_OVERRIDE_Unsupported
#define TARVIX_OVERRIDE_NoLists TARVIX_OVERRIDE_Unsupported
#define TARVIX_OVERRIDE_Own TARVIX_OVERRIDE_Unsupported
#define TARVIX_OVERRIDE(kind, name, params) TARVIX_OVERRIDE_##kind(name, params)
  TARVIX_SESSION_OPERATIONS(TARVIX_OVERRIDE)
#undef TARVIX_OVERRIDE

  // Operations of the generic implementation itself, in interface order.
  virtual ViStatus FetchAndMeasureChannel(ViSession vi, ViInt32 channelIndex, ViReal64 timeout, ViInt32 function,
                                          ViBoolean fetch);
  virtual ViStatus CheckMeasurementAcquisitionType(ViSession vi);
  virtual ViStatus RegisterAttributes(ViSession vi) = 0;
  virtual ViStatus ApplyInitialState(ViSession vi) = 0;
  virtual ViStatus PrepareAutoSetup(ViSession vi);
  virtual ViStatus GetAutoSetupChannelInfo(ViSession vi, tAutoSetupChannelInfo* records);
  virtual ViStatus AutoSetupVertical(ViSession vi, ViInt32* triggerChannel, ViReal64* triggerLevel,
                                     ViReal64* peakToPeak, ViReal64* probeAttenuations);
  virtual ViStatus AutoSetupHorizontal(ViSession vi, ViInt32 triggerChannel, ViReal64 triggerLevel,
                                       const ViReal64* peakToPeak);
  virtual ViStatus AutoSetupTrigger(ViSession vi, ViConstString channel, ViReal64 level);
  virtual ViStatus CompleteAcquisition(ViSession vi);
  virtual ViStatus RegisterMeasurementAttributes(ViSession vi);
  // Takes ownership of the object (null when its allocation failed).
  virtual ViStatus AddAPIAttribute(ViSession vi, iAPIAttribute* attribute);
  virtual ViReal64 GetHighInputImpedance() = 0;
  virtual ViStatus AllocateMeasurementObjects();
  virtual ViStatus LoadMeasurementSettings(ViSession vi, ViConstString channelName);

  APIAttributeMap& attributes() { return attributes_; }

 protected:
  ViInt32 channelCount_ = 0;
  std::string p2pStreamNames_ = "default";
  uint32_t p2pStreamCount_ = 1;
  // Set at initialisation to tables the device-support client holds; only auto-setup reads them.
  IviRangeTablePtr highImpedanceRanges_ = nullptr;
  IviRangeTablePtr otherImpedanceRanges_ = nullptr;
  IviRangeTablePtr sampleRates_ = nullptr;
  IviRangeTablePtr recordLengths_ = nullptr;
  IviRangeTablePtr highImpedanceThresholds_ = nullptr;
  IviRangeTablePtr otherImpedanceThresholds_ = nullptr;
  APIAttributeMap attributes_;
};

// The self-test result of the device: code 0 and its text when passed, else code 1; writes at most
// 255 characters and a terminating zero. 0xBFFA4001, recorded, when the text cannot be translated;
// 0xBFFA000F, recorded, for a null address.
ViStatus fillSelfTestResult(ViSession vi, bool passed, int16_t* result, ViChar* message);

}  // namespace tarvixcommon
