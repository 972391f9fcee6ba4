#include "plugin/FetchAttributes.h"

#include <Tarvix7391.h>

#include <cmath>
#include <vector>

#include "plugin/APIAttributeDecorators.h"
#include "plugin/ConfigurationSnapshot.h"
#include "plugin/ConfigurationSteps.h"
#include "plugin/HeldValues.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"
#include "tarvixcommon/SettingWrites.h"

namespace tarvixcommon {

namespace {

template <class T, class Set>
ViStatus setUnlessUserSet(ViSession vi, ViAttr id, T value, Set set) {
  if (Ivi_AttributeWasSetByUser(vi, "", id)) return 0;
  return set(vi, "", id, kOptionDriver, value);
}

// The reference position of a start before the trigger, through the record the device takes: with an
// external sample clock its duration is not the time per record asked for. A start before that record
// begins is refused, as no reference position the device takes places it.
ViStatus referencePositionOf(ViSession vi, ViConstString channelName, ViReal64 start, ViReal64& position) {
  ViInt64 length = 0;
  ViReal64 rate = 0.0;
  StatusChain steps;
  if (steps.add(Ivi_GetAttributeViInt64(vi, channelName, TARVIX_ATTR_HORZ_RECORD_LENGTH, 0, &length)) &&
      steps.add(Ivi_GetAttributeViReal64(vi, channelName, TARVIX_ATTR_HORZ_SAMPLE_RATE, 0, &rate))) {
    position = -start * rate / static_cast<double>(length) * 100.0;
    steps.add(refuseUnless(vi, isReferencePosition(position)));
  }
  return steps.result();
}

}  // namespace

ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString, ViAttr id, ViInt32 value) {
  return setUnlessUserSet(vi, id, value, Ivi_SetAttributeViInt32);
}

ViStatus setAttributeIfNotSetByUser(ViSession vi, ViConstString, ViAttr id, ViInt64 value) {
  return setUnlessUserSet(vi, id, value, Ivi_SetAttributeViInt64);
}

ViStatus writeFetchRecordNumber(ViSession vi, ViInt64 record, ViInt32 option, ViInt32 position) {
  return writeNamed(vi, TARVIX_ATTR_FETCH_RECORD_NUMBER, kNamedByAttribute, position, [&] {
    return Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_RECORD_NUMBER, option, record);
  });
}

ViStatus writeOneFetchRecord(ViSession vi, ViInt32 option) {
  return writeNamed(vi, TARVIX_ATTR_FETCH_NUM_RECORDS, kNamedByAttribute, 0, [&] {
    return Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_FETCH_NUM_RECORDS, option, ViInt64{1});
  });
}

ViStatus bodies::acquisitionStartTimeReadCallback(ViSession vi, ViSession, ViConstString channelName, ViAttr,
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

ViStatus bodies::acquisitionStartTimeWriteCallback(ViSession vi, ViSession, ViConstString channelName,
                                                   ViAttr id, ViReal64 value) {
  if (const ViStatus refused = refuseUnheldValue(vi, id, nullptr, value); refused < 0) return refused;
  SessionCall call(vi);
  StatusChain chain;
  APIAttributeMap* attributes = nullptr;
  auto* startTime = findAttributeObject<tCompositeAttribute>(call, id, chain, &attributes);
  if (startTime == nullptr) return chain.result();
  // What it stands for: its parts, and for a start before the trigger what its write reads.
  static const SettingWrite& write = *findSettingWrite(TARVIX_ATTR_ACQUISITION_START_TIME);
  static const std::vector<ViAttr> parts(write.sets.begin(), write.sets.end());
  static const std::vector<ViAttr> partsAndReads = [] {
    std::vector<ViAttr> all = parts;
    all.insert(all.end(), write.reads.begin(), write.reads.end());
    return all;
  }();
  return writeComposite(vi, *attributes, *startTime, value, parts, value < 0.0 ? partsAndReads : parts, [&] {
    // Everything is read before anything is written, so that a refusal leaves the session as it
    // was. Only a start before the trigger needs the record the device takes, which resolves the
    // whole configuration: a start at the trigger or after it is written also where the device
    // cannot resolve the rest yet.
    StatusChain steps;
    ViReal64 position = 0.0;
    if (value < 0.0 && !steps.add(referencePositionOf(vi, channelName, value, position)))
      return steps.result();
    const ViReal64 delay = value <= 0.0 ? 0.0 : value;
    steps.add(Ivi_SetAttributeViReal64(vi, channelName, TARVIX_ATTR_TRIGGER_DELAY_TIME, 0, delay)) &&
        steps.add(
            Ivi_SetAttributeViReal64(vi, channelName, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, 0, position)) &&
        steps.add(Ivi_SetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_USE_SPEC_INITIAL_X, 0, ViBoolean{1}));
    return steps.result();
  });
}

ViStatus bodies::acquisitionStartTimeCheckCallback(ViSession vi, ViConstString channelName, ViAttr id,
                                                   ViReal64 value) {
  if (const ViStatus refused = refuseUnheldValue(vi, id, nullptr, value); refused < 0) return refused;
  if (!(value < 0.0)) return 0;
  SessionCall call(vi);
  StatusChain chain;
  auto* startTime = findAttributeObject<tCompositeAttribute>(call, id, chain);
  // A write that leaves the parts as they are (the way back of a configuration) places nothing.
  if (startTime == nullptr || startTime->nextWrite() != tCompositeAttribute::Write::Parts)
    return chain.result();
  ViReal64 position = 0.0;
  return referencePositionOf(vi, channelName, value, position);
}

}  // namespace tarvixcommon
