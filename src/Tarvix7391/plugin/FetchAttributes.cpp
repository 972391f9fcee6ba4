#include "plugin/FetchAttributes.h"

#include <Tarvix7391.h>

#include <cmath>

#include "plugin/APIAttributeDecorators.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"

namespace tarvixcommon {

namespace {

template <class T, class Set>
ViStatus setUnlessUserSet(ViSession vi, ViAttr id, T value, Set set) {
  if (Ivi_AttributeWasSetByUser(vi, "", id)) return 0;
  return set(vi, "", id, kOptionDriver, value);
}

}  // namespace

ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString, ViAttr id, ViInt32 value) {
  return setUnlessUserSet(vi, id, value, Ivi_SetAttributeViInt32);
}

ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString, ViAttr id, ViInt64 value) {
  return setUnlessUserSet(vi, id, value, Ivi_SetAttributeViInt64);
}

ViStatus acquisitionStartTimeReadCallback(ViSession vi, ViSession, ViConstString channelName, ViAttr,
                                          ViReal64* value) {
  ViReal64 delay = 0.0;
  ViReal64 position = 0.0;
  ViInt64 length = 0;
  ViReal64 rate = 0.0;
  StatusChain chain;
  if (chain.add(Ivi_GetAttributeViReal64(vi, channelName, TARVIX_ATTR_TRIGGER_DELAY_TIME, 0, &delay)) &&
      chain.add(
          Ivi_GetAttributeViReal64(vi, channelName, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, 0, &position)) &&
      chain.add(Ivi_GetAttributeViInt64(vi, channelName, TARVIX_ATTR_HORZ_RECORD_LENGTH, 0, &length)) &&
      chain.add(Ivi_GetAttributeViReal64(vi, channelName, TARVIX_ATTR_HORZ_SAMPLE_RATE, 0, &rate)) &&
      value != nullptr) {
    // The samples before the trigger as the device splits the record it takes (which may be longer
    // than the points asked for): the position's share of it, truncated.
    const double pretrigger = std::trunc(position / 100.0 * static_cast<double>(length));
    *value = delay - pretrigger / rate;
  }
  return chain.result();
}

ViStatus acquisitionStartTimeWriteCallback(ViSession vi, ViSession, ViConstString channelName, ViAttr id,
                                           ViReal64 value) {
  if (const ViStatus refused = refuseNonFinite(vi, value); refused < 0) return refused;
  SessionCall call(vi);
  StatusChain chain;
  auto* startTime = findAttributeObject<tAPIAttributeComposite<tAPIAttributeR64>>(call, id, chain);
  if (startTime == nullptr ||
      !chain.add(Ivi_SetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_USE_SPEC_INITIAL_X, 0, ViBoolean{1}))) {
    return chain.result();
  }
  // Only a start before the trigger needs the time per record, which resolves the whole
  // configuration: a start at the trigger or after it is written also where the device cannot
  // resolve the rest yet, as in a restore over a configuration it refuses.
  ViReal64 position = 0.0;
  if (value < 0.0) {
    ViReal64 timePerRecord = 0.0;
    if (!chain.add(
            Ivi_GetAttributeViReal64(vi, channelName, TARVIX_ATTR_HORZ_TIME_PER_RECORD, 0, &timePerRecord)))
      return chain.result();
    position = -value / timePerRecord * 100.0;
  }
  const ViReal64 delay = value <= 0.0 ? 0.0 : value;
  if (chain.add(Ivi_SetAttributeViReal64(vi, channelName, TARVIX_ATTR_TRIGGER_DELAY_TIME, 0, delay)) &&
      chain.add(
          Ivi_SetAttributeViReal64(vi, channelName, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, 0, position))) {
    startTime->keepRequested(value);
  }
  return chain.result();
}

}  // namespace tarvixcommon
