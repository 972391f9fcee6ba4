// The generic implementation of the plug-in session interface: members every device needs and the
// default bodies; the device class implements the pure operations.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plugin/APIAttributeMap.h"
#include "plugin/EngineCallback.h"
#include "plugin/ExportFrame.h"
#include "plugin/TarvixBase.h"

namespace tarvixcommon {

class iAPIAttribute;
struct tAutoSetupChannelInfo;
struct tMeasurementObjects;
struct tFetchSnapshot;
struct tFetchPosition;

class cTarvixBasicImpl : public cTarvixBase {
 public:
  cTarvixBasicImpl();
  cTarvixBasicImpl(const cTarvixBasicImpl&) = delete;
  cTarvixBasicImpl& operator=(const cTarvixBasicImpl&) = delete;
  // Releases the measurement objects and then the attribute map's objects.
  ~cTarvixBasicImpl() override;

#define TARVIX_OVERRIDE_Pure(name, params)
#define TARVIX_OVERRIDE_Unsupported(name, params) ViStatus name params override;
#define TARVIX_OVERRIDE_Unrecorded TARVIX_OVERRIDE_Unsupported
#define TARVIX_OVERRIDE_NoLists TARVIX_OVERRIDE_Unsupported
#define TARVIX_OVERRIDE_Own TARVIX_OVERRIDE_Unsupported
#define TARVIX_OVERRIDE(kind, name, params) TARVIX_OVERRIDE_##kind(name, params)
  TARVIX_SESSION_OPERATIONS(TARVIX_OVERRIDE)
#undef TARVIX_OVERRIDE

  // Operations of the generic implementation itself, in interface order.
  virtual ViStatus FetchAndMeasureChannel(ViSession vi, ViInt32 channelIndex, ViReal64 timeout,
                                          ViInt32 function, ViBoolean fetch);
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
  // Marks every measurement library as needing new data; a new acquisition makes the last fetch stale.
  void invalidateMeasurements();

  // Reads an attribute over a channel list (a channel list when the attribute is kept per channel,
  // a list of P2P streams for one of that repeated capability, else the text as given); every name
  // must read the same value, else 0xBFFA4028, recorded. The value holds the last name's. Instances:
  // ViInt32, ViInt64, ViReal64, ViBoolean, ViSession.
  template <class T>
  ViStatus getAttributeOnChannels(ViSession vi, ViConstString channelList, ViAttr id, ViInt32 option,
                                  T* value);
  // The ViString form: texts are compared only when a buffer is given.
  ViStatus getAttributeOnChannels(ViSession vi, ViConstString channelList, ViAttr id, ViInt32 option,
                                  ViInt32 bufferSize, ViChar* buffer);
  template <class T>
  using tEngineSetter = ViStatus (*)(ViSession vi, ViConstString channelName, ViAttr id, ViInt32 optionFlags,
                                     T value);
  // One engine set or check per listed name; the first failure stops, nothing is rolled back.
  template <class T>
  ViStatus setAttributeOnChannels(ViSession vi, ViConstString channelList, ViAttr id, T value,
                                  tEngineSetter<T> set);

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
  // Two measurement libraries and arrays per channel and the fetch snapshot; made on first use.
  std::unique_ptr<tMeasurementObjects> measurements_;
  // The fetch position of the measurement running; null outside one.
  tFetchPosition* fetchPosition_ = nullptr;

 private:
  // Brings one channel's primary library up to date for the fetch `key` describes.
  ViStatus refreshMeasuredChannel(ViSession vi, ViInt32 channelIndex, ViReal64 timeout,
                                  const tFetchSnapshot& key);
  // Calls `visit` with each name the list expands to for the attribute.
  template <class Visit>
  ViStatus forEachListedName(ViSession vi, ViConstString channelList, ViAttr id, Visit&& visit);
  // A read with a read option, which only an attribute the handler serves passes on unfiltered.
  template <class T>
  ViStatus getWithOptions(ViSession vi, ViConstString channelName, ViAttr attributeId, ViInt32 options,
                          T* value);
};

// The session's attribute object `id` of kind T, for an engine callback, which has only the session
// handle: `call` keeps the session object, and with it the attribute object, while it is used. A
// session without its object, or an attribute it lacks or holds as another kind, is recorded and
// answered. Merges into `chain`; null unless the chain goes on. `map`, when given, receives the
// session's attribute map beside it.
template <class T>
T* findAttributeObject(const SessionCall& call, ViAttr id, StatusChain& chain,
                       APIAttributeMap** map = nullptr) {
  auto* session = dynamic_cast<cTarvixBasicImpl*>(findSessionObject(call, chain));
  if (chain.failed()) return nullptr;
  T* object = nullptr;
  // A session whose object is of another kind has no attribute objects.
  const ViStatus found = session != nullptr ? session->attributes().find(id, &object) : kErrorInvalidSession;
  if (found != 0) recordStatus(call.session(), found);
  if (!chain.add(found)) return nullptr;
  if (map != nullptr) *map = &session->attributes();
  return object;
}

// The self-test result of the device: code 0 and its text when passed, else code 1; writes at most
// 255 characters and a terminating zero. 0xBFFA4001, recorded, when the text cannot be translated;
// 0xBFFA000F, recorded, for a null address.
// The check callback of the engine's simulation attribute (1050005): the value must be the
// session's simulation state, else 0xBFFA0062 recorded with its elaboration.
namespace bodies {
ViStatus checkSimulateAttribute(ViSession vi, ViConstString channelName, ViAttr id, ViBoolean value);
}
inline constexpr auto checkSimulateAttribute = engineCallback<bodies::checkSimulateAttribute>;

ViStatus fillSelfTestResult(ViSession vi, bool passed, int16_t* result, ViChar* message);

}  // namespace tarvixcommon
