// The attribute operations of the generic implementation: typed get, set and check over channel
// lists, reads with a read option, resets, and the check of the engine's simulation attribute.
#include <cstring>
#include <string>
#include <type_traits>

#include "plugin/APIAttribute.h"
#include "plugin/APIAttributeDecorators.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/ConfigurationSnapshot.h"
#include "plugin/HeldValues.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "qvmxlScopeElaborations/TextForms.h"
#include "tarvixcommon/RepCapParser.h"

namespace tarvixcommon {

namespace {

constexpr ViStatus kErrorChannelsDisagree = static_cast<ViStatus>(0xBFFA4028);
constexpr ViStatus kErrorSimulationMismatch = static_cast<ViStatus>(0xBFFA0062);
constexpr ViStatus kErrorBadChannelName = static_cast<ViStatus>(0xBFFA0020);
// Kept per channel: the attribute's list names channels whatever its repeated capability.
constexpr ViInt32 kFlagPerChannel = 0x400;
constexpr ViInt32 kOptionUser = 1;
constexpr ViInt32 kReadCallback = 1;
constexpr ViInt32 kReadDesired = 1;
constexpr int32_t kMessageNullBuffer = 3092;
constexpr int32_t kMessageSimulating = 3089;
constexpr int32_t kMessageNotSimulating = 3090;

ViStatus recorded(ViSession vi, ViStatus status) {
  recordStatus(vi, status);
  return status;
}

ViStatus nullValue(ViSession vi, ViInt32 position) {
  Ivi_SetErrorInfo(vi, 0, kErrorNullPointer, Ivi_ParamPositionError(position), nullptr);
  return kErrorNullPointer;
}

// The handler's read callback of each type, which tells a handler-served attribute.
template <class T>
struct HandlerRead;
template <>
struct HandlerRead<ViInt32> {
  static constexpr ViInt32 type = 1;
  static constexpr auto callback = readViInt32Callback;
};
template <>
struct HandlerRead<ViInt64> {
  static constexpr ViInt32 type = 2;
  static constexpr auto callback = readViInt64Callback;
};
template <>
struct HandlerRead<ViReal64> {
  static constexpr ViInt32 type = 4;
  static constexpr auto callback = readViReal64Callback;
};
template <>
struct HandlerRead<ViBoolean> {
  static constexpr ViInt32 type = 13;
  static constexpr auto callback = readViBooleanCallback;
};

// The read option a read may pass on: any, for an attribute the handler serves; else 0 or 1, where
// 1 reads the engine like 0. False for a refused option.
bool filterOption(bool served, ViInt32& option) {
  if (served) return true;
  if (option != 0 && option != 1) return false;
  option = 0;
  return true;
}

// A read past the engine asks the engine first whether the attribute has the instance `name`, so
// that a name it does not have is refused as the engine's own read refuses it (a channel name for a
// session-wide attribute: 0xBFFA0020), not by the device.
template <class Read>
ViStatus readOneName(ViSession vi, ViConstString name, ViAttr id, ViInt32 option, Read&& read) {
  if (option != 0) {
    const ViStatus valid = Ivi_ValidateAttrForChannel(vi, name, id);
    if (valid < 0) return valid;
  }
  return read();
}

// A list the engine takes whole, as for an attribute without instances: the engine's refusal of a name
// such an attribute does not have, asked before a value is refused, as its set refuses the name
// whatever the value. `shown` is the channel a refused value is named with, none where the name reaches
// the attribute's one value ("IVI_ALL_CHANNELS").
ViStatus refuseUnknownWholeName(ViSession vi, ViConstString name, ViAttr id, ViConstString& shown) {
  shown = name;
  if (name == nullptr || name[0] == '\0') return 0;
  ViConstString repCap = nullptr;
  const ViStatus asked = Ivi_GetAttributeRepCapName(vi, id, &repCap);
  if (asked < 0) return asked;
  // The instances of a capability are the engine's to find in the list, which may name several.
  if (repCap != nullptr && repCap[0] != '\0') return 0;
  if (std::strcmp(name, "IVI_ALL_CHANNELS") == 0) {
    shown = "";
    return 0;
  }
  return Ivi_ValidateAttrForChannel(vi, name, id);
}

}  // namespace

template <class Visit>
ViStatus cTarvixBasicImpl::forEachListedName(ViSession vi, ViConstString channelList, ViAttr id,
                                             Visit&& visit) {
  StatusChain chain;
  ViInt32 flags = 0;
  if (!chain.add(Ivi_GetAttributeFlags(vi, id, &flags))) return chain.result();
  ViConstString repCap = nullptr;
  if (!chain.add(Ivi_GetAttributeRepCapName(vi, id, &repCap))) return chain.result();
  const bool streams = repCap != nullptr && std::strcmp(repCap, "P2PStreams") == 0;
  if ((flags & kFlagPerChannel) == 0 && !streams) {
    // The engine would show the name as it stands: a control character is no instance's name, and
    // is refused here as the engine refuses a name, shown as the record shows the user's texts.
    if (channelList != nullptr && qvmxlScopeElaborations::holdsControlByte(channelList)) {
      const qvmxlScopeElaborations::ErrorMark since(vi);
      return qvmxlScopeElaborations::nameRefusedChannel(since, kErrorBadChannelName, id, channelList);
    }
    chain.add(visit(channelList));
    return chain.result();
  }
  // The parser lives for this call only, on every path.
  auto walk = [&](tRepCapParser& parser) {
    if (!chain.add(parser.parse(channelList))) return;
    for (const char* name : parser.grammar()) {
      if (!chain.add(visit(name))) return;
    }
  };
  if ((flags & kFlagPerChannel) != 0) {
    tScopeChannelParser channels(vi);
    walk(channels);
  } else {
    tP2PStreamListParser instances(vi, static_cast<int32_t>(p2pStreamCount_));
    walk(instances);
  }
  return chain.result();
}

template <class T>
ViStatus cTarvixBasicImpl::getAttributeOnChannels(ViSession vi, ViConstString channelList, ViAttr id,
                                                  ViInt32 option, T* value) {
  bool first = true;
  T previous{};
  return forEachListedName(vi, channelList, id, [&](ViConstString name) {
    const ViStatus status = readOneName(
        vi, name, id, option, [&] { return getChannelAttributeWithOptions<T>(vi, name, id, option, value); });
    if (status < 0) return status;
    // Exact: two NaN disagree.
    if (!first && !(*value == previous)) return recorded(vi, kErrorChannelsDisagree);
    first = false;
    previous = *value;
    return status;
  });
}

ViStatus cTarvixBasicImpl::getAttributeOnChannels(ViSession vi, ViConstString channelList, ViAttr id,
                                                  ViInt32 option, ViInt32 bufferSize, ViChar* buffer) {
  // A size query has no text to compare.
  const bool compare = bufferSize > 0 && buffer != nullptr;
  bool first = true;
  std::string previous;
  return forEachListedName(vi, channelList, id, [&](ViConstString name) {
    const ViStatus status = readOneName(vi, name, id, option, [&] {
      return getChannelAttributeWithOptions(vi, name, id, option, bufferSize, buffer);
    });
    if (status < 0 || !compare) return status;
    if (!first && previous != buffer) return recorded(vi, kErrorChannelsDisagree);
    first = false;
    try {
      previous = buffer;
    } catch (const std::bad_alloc&) {
      return recorded(vi, kErrorOutOfMemory);
    }
    return status;
  });
}

template <class T>
ViStatus cTarvixBasicImpl::setAttributeOnChannels(ViSession vi, ViConstString channelList, ViAttr id, T value,
                                                  tEngineSetter<T> set) {
  return forEachListedName(vi, channelList, id, [&](ViConstString name) {
    // Before the first name is set, once the attribute and the list are known.
    if constexpr (std::is_same_v<T, ViReal64> || std::is_same_v<T, ViInt32>) {
      // Where no parser named the instances the list goes to the engine whole: a value that may be
      // refused here waits for the engine's answer to the name, which a value it holds gets from its set.
      ViConstString shown = name;
      if (name == channelList && !isHeldValue(id, value)) {
        if (const ViStatus refused = refuseUnknownWholeName(vi, name, id, shown); refused < 0) return refused;
      }
      if (const ViStatus refused = refuseUnheldValue(vi, id, shown, value); refused < 0) return refused;
    }
    return set(vi, name, id, kOptionUser, value);
  });
}

// Typed get, set and check.
#define TARVIX_TYPED_ATTRIBUTE(T)                                                                           \
  ViStatus cTarvixBasicImpl::GetAttribute##T(ViSession vi, ViConstString channelName, ViAttr attributeId,   \
                                             T* value) {                                                    \
    if (value == nullptr) return nullValue(vi, 4);                                                          \
    return getAttributeOnChannels<T>(vi, channelName, attributeId, 0, value);                               \
  }                                                                                                         \
  ViStatus cTarvixBasicImpl::SetAttribute##T(ViSession vi, ViConstString channelName, ViAttr attributeId,   \
                                             T value) {                                                     \
    return setAttributeOnChannels<T>(vi, channelName, attributeId, value, &Ivi_SetAttribute##T);            \
  }                                                                                                         \
  ViStatus cTarvixBasicImpl::CheckAttribute##T(ViSession vi, ViConstString channelName, ViAttr attributeId, \
                                               T value) {                                                   \
    return setAttributeOnChannels<T>(vi, channelName, attributeId, value, &Ivi_CheckAttribute##T);          \
  }
TARVIX_TYPED_ATTRIBUTE(ViInt32)
TARVIX_TYPED_ATTRIBUTE(ViInt64)
TARVIX_TYPED_ATTRIBUTE(ViReal64)
TARVIX_TYPED_ATTRIBUTE(ViSession)
TARVIX_TYPED_ATTRIBUTE(ViBoolean)
#undef TARVIX_TYPED_ATTRIBUTE

ViStatus cTarvixBasicImpl::GetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                                ViInt32 bufferSize, ViChar* value) {
  if (value == nullptr && bufferSize != 0) {
    qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorNullPointer, Ivi_ParamPositionError(5),
                                                    kMessageNullBuffer);
    return kErrorNullPointer;
  }
  return getAttributeOnChannels(vi, channelName, attributeId, 0, bufferSize, value);
}

ViStatus cTarvixBasicImpl::SetAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                                ViConstString value) {
  return setAttributeOnChannels<ViConstString>(vi, channelName, attributeId, value,
                                               &Ivi_SetAttributeViString);
}

ViStatus cTarvixBasicImpl::CheckAttributeViString(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                                  ViConstString value) {
  return setAttributeOnChannels<ViConstString>(vi, channelName, attributeId, value,
                                               &Ivi_CheckAttributeViString);
}

// Reads with a read option. Only the ViInt32 form records what it meets.
ViStatus cTarvixBasicImpl::GetAttributeWithOptionsViInt32(ViSession vi, ViConstString channelName,
                                                          ViAttr attributeId, ViInt32 options,
                                                          ViInt32* value) {
  if (value == nullptr) return nullValue(vi, 5);
  ViAddr callback = nullptr;
  const ViStatus query =
      Ivi_GetAttrCallback(vi, attributeId, HandlerRead<ViInt32>::type, kReadCallback, &callback);
  if (query != 0) recordStatus(vi, query);
  if (query < 0) return query;
  const bool served = callback == reinterpret_cast<ViAddr>(HandlerRead<ViInt32>::callback);
  if (!filterOption(served, options)) return kErrorInvalidValue;
  const ViStatus read = getAttributeOnChannels<ViInt32>(vi, channelName, attributeId, options, value);
  if (read < 0 || (read > 0 && query == 0)) recordStatus(vi, read);
  if (read < 0) return read;
  return query != 0 ? query : read;
}

template <class T>
ViStatus cTarvixBasicImpl::getWithOptions(ViSession vi, ViConstString channelName, ViAttr attributeId,
                                          ViInt32 options, T* value) {
  if (value == nullptr) return nullValue(vi, 5);
  ViAddr callback = nullptr;
  // A failed query leaves no callback: the option is filtered.
  Ivi_GetAttrCallback(vi, attributeId, HandlerRead<T>::type, kReadCallback, &callback);
  if (!filterOption(callback == reinterpret_cast<ViAddr>(HandlerRead<T>::callback), options))
    return kErrorInvalidValue;
  return getAttributeOnChannels<T>(vi, channelName, attributeId, options, value);
}

ViStatus cTarvixBasicImpl::GetAttributeWithOptionsViInt64(ViSession vi, ViConstString channelName,
                                                          ViAttr attributeId, ViInt32 options,
                                                          ViInt64* value) {
  return getWithOptions(vi, channelName, attributeId, options, value);
}

ViStatus cTarvixBasicImpl::GetAttributeWithOptionsViReal64(ViSession vi, ViConstString channelName,
                                                           ViAttr attributeId, ViInt32 options,
                                                           ViReal64* value) {
  tCompositeAttribute* composite = nullptr;
  if (options == kReadDesired && value != nullptr && attributes_.find(attributeId, &composite) == 0) {
    // What was asked of an attribute that sets others while it stands for them, which needs no
    // configuration the device resolves; the engine checks the channel name as for its own read.
    // One that no longer stands is read as with option 0.
    const ViStatus valid = Ivi_ValidateAttrForChannel(vi, channelName, attributeId);
    if (valid < 0) return valid;
    const ViStatus settled = settleComposite(vi, attributes_, *composite);
    if (settled < 0) return settled;
    if (composite->stamp() != nullptr) {
      *value = composite->requested();
      return valid != 0 ? valid : settled;
    }
  }
  return getWithOptions(vi, channelName, attributeId, options, value);
}

ViStatus cTarvixBasicImpl::GetAttributeWithOptionsViBoolean(ViSession vi, ViConstString channelName,
                                                            ViAttr attributeId, ViInt32 options,
                                                            ViBoolean* value) {
  return getWithOptions(vi, channelName, attributeId, options, value);
}

ViStatus cTarvixBasicImpl::GetAttributeWithOptionsViString(ViSession vi, ViConstString channelName,
                                                           ViAttr attributeId, ViInt32 options,
                                                           ViInt32 bufferSize, ViChar* value) {
  ViAddr callback = nullptr;
  Ivi_GetAttrCallback(vi, attributeId, 5, kReadCallback, &callback);
  if (!filterOption(callback != nullptr, options)) return kErrorInvalidValue;
  return getAttributeOnChannels(vi, channelName, attributeId, options, bufferSize, value);
}

ViStatus cTarvixBasicImpl::GetAttributeWithOptionsViSession(ViSession vi, ViConstString channelName,
                                                            ViAttr attributeId, ViInt32 options,
                                                            ViSession* value) {
  if (options != 0 && options != 1) return kErrorInvalidValue;
  return GetAttributeViSession(vi, channelName, attributeId, value);
}

ViStatus cTarvixBasicImpl::ResetAttribute(ViSession vi, ViConstString channelName, ViAttr attributeId) {
  iAPIAttribute* object = nullptr;
  StatusChain chain;
  const ViStatus found = attributes_.find(attributeId, &object);
  if (found != 0) recordStatus(vi, found);
  if (!chain.add(found)) return chain.result();
  if (channelName == nullptr || channelName[0] == '\0') {
    chain.add(object->resetAllInstances(kOptionUser));
    return chain.result();
  }
  // The engine's reset and the device's each take one instance: a list is parsed whole first, as
  // for a set, so that a name the session refuses changes nothing, and each instance it names is
  // reset in turn. "IVI_ALL_CHANNELS" is left unparsed only for a value the session keeps once,
  // which the engine takes it for.
  chain.add(forEachListedName(vi, channelName, attributeId, [&](ViConstString name) {
    return std::strcmp(name, "IVI_ALL_CHANNELS") == 0 ? object->resetAllInstances(kOptionUser)
                                                      : object->resetInstance(name, kOptionUser);
  }));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ResetAllAttributes(ViSession) {
  return attributes_.forEach([](iAPIAttribute& object) { return object.resetIfNeeded(); });
}

ViStatus cTarvixBasicImpl::CalGetFREeprom(ViSession, ViInt32 count, float* values) {
  // A count below 1 leaves nothing to write.
  if (count < 1 || values == nullptr) return 0;
  for (ViInt32 i = 0; i < count; ++i) values[i] = 0.0f;
  values[0] = 1.0f;
  return 0;
}

ViStatus bodies::checkSimulateAttribute(ViSession vi, ViConstString, ViAttr, ViBoolean value) {
  const bool simulating = Ivi_Simulating(vi) != 0;
  if (simulating == (value != 0)) return 0;
  qvmxlScopeElaborations::setErrorWithElaboration(vi, nullptr, kErrorSimulationMismatch, 0,
                                                  simulating ? kMessageSimulating : kMessageNotSimulating);
  return kErrorSimulationMismatch;
}

template ViStatus cTarvixBasicImpl::getAttributeOnChannels<ViInt32>(ViSession, ViConstString, ViAttr, ViInt32,
                                                                    ViInt32*);
template ViStatus cTarvixBasicImpl::getAttributeOnChannels<ViInt64>(ViSession, ViConstString, ViAttr, ViInt32,
                                                                    ViInt64*);
template ViStatus cTarvixBasicImpl::getAttributeOnChannels<ViReal64>(ViSession, ViConstString, ViAttr,
                                                                     ViInt32, ViReal64*);
template ViStatus cTarvixBasicImpl::getAttributeOnChannels<ViBoolean>(ViSession, ViConstString, ViAttr,
                                                                      ViInt32, ViBoolean*);
template ViStatus cTarvixBasicImpl::getAttributeOnChannels<ViSession>(ViSession, ViConstString, ViAttr,
                                                                      ViInt32, ViSession*);

}  // namespace tarvixcommon
