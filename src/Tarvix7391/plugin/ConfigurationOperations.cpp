// Configuration bodies of the generic implementation: each writes IVI attributes of the session in
// a fixed order.
#include <Tarvix7391.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ivibinding/DriverAttributes.h"
#include "plugin/ConfigurationSnapshot.h"
#include "plugin/ConfigurationSteps.h"
#include "plugin/FetchAttributes.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixBasicImpl.h"
#include "qvmxlScopeElaborations/Elaborations.h"
#include "tarvixcommon/RepCapParser.h"
#include "tarvixcommon/SessionStrings.h"

namespace tarvixcommon {

namespace {

// Trigger type values written to TARVIX_ATTR_TRIGGER_TYPE. ConfigureTrigger pairs the immediate
// and software types with a fixed source name. ConfigureEdgeTriggerSource chooses among edge,
// immediate and digital from the source it is given.
constexpr ViInt32 kTriggerEdge = 1;
constexpr ViInt32 kTriggerVideo = 5;
constexpr ViInt32 kTriggerImmediate = 6;
constexpr ViInt32 kTriggerHysteresis = 1001;
constexpr ViInt32 kTriggerDigital = 1002;
constexpr ViInt32 kTriggerWindow = 1003;
constexpr ViInt32 kTriggerSoftware = 1004;
// Written as the fetch reference for a finite number of samples, and only where the user has not
// set one; the continuous case writes kFetchRelativeToReadPointer instead.
constexpr ViInt32 kFetchRelativeToPretrigger = 477;

// Fixed source names. They are compared with sameText against the caller's source and written as
// the trigger source or exported terminal text.
constexpr const char* kImmediate = "VAL_IMMEDIATE";
constexpr const char* kSoftwareTrigger = "VAL_SW_TRIG_FUNC";
constexpr const char* kExternal = "VAL_EXTERNAL";
constexpr const char* kNoSource = "VAL_NO_SOURCE";

// A null text never matches. The comparison is exact, with no trimming and no case folding, so "
// VAL_IMMEDIATE" does not match kImmediate.
bool sameText(ViConstString text, const char* fixed) {
  return text != nullptr && std::string_view(text) == fixed;
}

// Each setter writes the session-wide value of an attribute: no channel name and index 0.
ViStatus setReal(ViSession vi, ViAttr id, ViReal64 value) {
  return Ivi_SetAttributeViReal64(vi, nullptr, id, 0, value);
}
ViStatus setInt(ViSession vi, ViAttr id, ViInt32 value) {
  return Ivi_SetAttributeViInt32(vi, nullptr, id, 0, value);
}
ViStatus setText(ViSession vi, ViAttr id, ViConstString value) {
  return Ivi_SetAttributeViString(vi, nullptr, id, 0, value);
}
ViStatus setFlag(ViSession vi, ViAttr id, bool value) {
  return Ivi_SetAttributeViBoolean(vi, nullptr, id, 0, static_cast<ViBoolean>(value ? 1 : 0));
}

// Positions 1 through 8 get a position status from Ivi_ParamPositionError in recordNamed. A later
// position, such as 10 in ConfigureTriggerVideo, is written into the elaboration text instead.
constexpr ViInt32 kLastPositionStatus = 8;
// Elaboration line numbers that CallerNames entries match and rename, so each is kept under one
// name across operations.
constexpr int32_t kMessageReferencePosition = 3084;
constexpr int32_t kMessageTriggerType = 3136;
constexpr int32_t kMessageTriggerSource = 3149;
constexpr int32_t kMessageTriggerHoldoff = 3150;
constexpr int32_t kMessageTriggerDelay = 3152;
constexpr int32_t kMessageParameterPosition = 3232;
constexpr int32_t kMessageMinSampleRate = 3233;
constexpr int32_t kMessageTimePerRecord = 3234;
constexpr int32_t kMessageNumberOfSamples = 3235;
// The operation's third parameter; an export that takes the terminal elsewhere renames it.
constexpr ViInt32 kTerminalPosition = 3;
// Enforce real time is the sixth parameter of ConfigureHorizontalTiming.
constexpr ViInt32 kEnforceRealTimePosition = 6;

// The names in force on this thread, the innermost caller's first.
thread_local const CallerNames* tInnermostNames = nullptr;

// A rate made of the time per record is refused as the time per record, the second parameter of
// every operation that takes one.
constexpr CallerName kRateOfTimePerRecord{kMessageMinSampleRate, kMessageTimePerRecord, 2};

// The finite flag is the third parameter of both operations that take one.
ViStatus badFiniteFlag(ViSession vi) { return recordWithElaboration(vi, kErrorInternal, 3087, 3); }

// An argument that no setting can hold, named as the operation names its parameter: the elaboration
// number of its step (kRecordedPlain: none) and its position in the call.
struct Argument {
  bool taken;
  int32_t message;
  ViInt32 position;
};

// Every argument is checked before the first write, so that a refused call changes nothing: the
// first one not taken is recorded and answered with kErrorInvalidValue; 0 when all are taken.
ViStatus refuseArguments(ViSession vi, std::initializer_list<Argument> arguments) {
  // The list order decides which refusal is reported. In ConfigureTriggerEdge the delay is listed
  // before the level, so a call with both non-finite reports the delay at position 7.
  for (const Argument& a : arguments) {
    if (!a.taken) return recordWithElaboration(vi, kErrorInvalidValue, a.message, a.position);
  }
  return 0;
}

// NaN and both infinities fail. Any other value passes, zero and negatives included.
bool finite(ViReal64 value) { return std::isfinite(value); }

// A list the session refuses is named as the parameter it is, the second, before anything changes.
ViStatus refuseChannelList(ViSession vi, tScopeChannelParser& parser, ViConstString channelList) {
  // The parser is taken by reference, so callers such as ConfigureChanCharacteristics can use what
  // it parsed once the list is accepted.
  ConfigurationSteps steps(vi, false);
  // A parse failure is recorded with no elaboration line, at position 2. A warning from the parse
  // passes through step, which returns true for it.
  steps.step(parser.parse(channelList), kRecordedPlain, 2);
  return steps.result();
}

// The horizontal settings the device resolves no record from: a rate, point count or number of
// records that is not positive, a reference position outside the record. The rate is the second
// parameter of every horizontal operation; where it is the points over the time per record, it is
// named as the time per record (`rateMessage`).
ViStatus refuseHorizontal(ViSession vi, ViReal64 rate, int32_t rateMessage, ViInt32 points,
                          ViReal64 refPosition, ViInt32 records) {
  // The points check comes before the rate check. In ConfigureMultiHorizontal, minNumPts 0 with a
  // time per record of 1 gives a rate of 0, which is also not positive; the call is still refused
  // as the point count at position 3, not as the time per record.
  return refuseArguments(vi, {{points > 0, 3083, 3},
                              {isPositiveFinite(rate), rateMessage, 2},
                              {isReferencePosition(refPosition), 3084, 4},
                              {records > 0, 3085, 5}});
}

// Whether the device resolves the record the session's horizontal settings ask for, as a start
// before the trigger reads it.
bool recordResolves(ViSession vi) {
  // Only the status of each read counts; the length and rate values themselves are thrown away.
  // The rate is read only if the length read succeeded.
  ViInt64 length = 0;
  ViReal64 rate = 0.0;
  return Ivi_GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_RECORD_LENGTH, 0, &length) >= 0 &&
         Ivi_GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_HORZ_SAMPLE_RATE, 0, &rate) >= 0;
}

// The trigger source a composite trigger operation configures, its refusals named at the composite's
// positions of the source, delay and holdoff (0 where the composite fixes the value); the trigger
// type is always the composite's own.
ViStatus configureTriggerSourceOf(cTarvixBase& session, ViSession vi, ViConstString source,
                                  ViInt32 triggerType, ViReal64 delay, ViReal64 holdoff,
                                  ViInt32 sourcePosition, ViInt32 delayPosition, ViInt32 holdoffPosition) {
  // names is never read, but it must live until the call below returns. Its constructor makes it
  // the innermost CallerNames on this thread, so any refusal recorded inside
  // ConfigureTriggerSource is renamed to the composite's positions. Its destructor puts back the
  // outer set.
  const CallerNames names{fixedByCaller(kMessageTriggerType),
                          {kMessageTriggerSource, kMessageTriggerSource, sourcePosition},
                          {kMessageTriggerDelay, kMessageTriggerDelay, delayPosition},
                          {kMessageTriggerHoldoff, kMessageTriggerHoldoff, holdoffPosition}};
  // Goes through the session reference with the composite's own trigger type.
  // ConfigureTriggerSource's own refusals then arrive renamed by the entries above.
  return session.ConfigureTriggerSource(vi, source, triggerType, delay, holdoff);
}

// A trigger window's levels, finite and in their order, at the positions the operation gives them;
// levels out of order are named as the low level.
ViStatus refuseWindow(ViSession vi, ViReal64 low, ViInt32 lowPosition, ViReal64 high, ViInt32 highPosition) {
  // Finiteness is checked first, so NaN never reaches the order check. The order check is strict:
  // low 1.0 with high 1.0 is refused under 3141 at the low level's position.
  return refuseArguments(vi, {{finite(low), 3145, lowPosition},
                              {finite(high), 3144, highPosition},
                              {low < high, 3141, lowPosition}});
}

// The settings an acquisition record writes before its start time, put back when the start time is
// refused: the start is known to lie within the record only once the record is written.
const std::vector<ViAttr> kHorizontalSettings = {
    TARVIX_ATTR_USE_SPEC_INITIAL_X,   TARVIX_ATTR_HORZ_MIN_NUM_PTS,         TARVIX_ATTR_MIN_SAMPLE_RATE,
    TARVIX_ATTR_HORZ_TIME_PER_RECORD, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, TARVIX_ATTR_HORZ_NUM_RECORDS};

// The attribute that receives an exported signal's terminal, whether the terminal joins its list
// rather than replacing it, and the line a refused terminal is named by; id 0 for a signal that
// exports nothing.
struct ExportedSignal {
  ViInt32 signal;
  ViAttr id;
  bool added;
  int32_t message;
};
// Searched front to back by ExportSignal with the first match used. Signal 14, values 16 through
// 99, and anything above 101 are absent and end as an invalid-value refusal. Only signal 100 is
// named by kMessageOutputClockSource, the line ConfigureClock uses for the same attribute.
constexpr ExportedSignal kExportedSignals[] = {
    {0, 0, false, kNamedByAttribute},
    {1, TARVIX_ATTR_EXPORTED_REF_TRIGGER_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {2, TARVIX_ATTR_EXPORTED_START_TRIGGER_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {3, TARVIX_ATTR_END_OF_ACQUISITION_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {4, TARVIX_ATTR_END_OF_RECORD_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {5, TARVIX_ATTR_EXPORTED_ADVANCE_TRIGGER_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {6, TARVIX_ATTR_READY_FOR_ADVANCE_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {7, TARVIX_ATTR_READY_FOR_START_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {8, TARVIX_ATTR_READY_FOR_START_OR_ADVANCE_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {9, TARVIX_ATTR_READY_FOR_REF_ARM_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {10, TARVIX_ATTR_READY_FOR_REF_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {11, TARVIX_ATTR_ASYNC_REF_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {12, TARVIX_ATTR_STARTED_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {13, TARVIX_ATTR_5V_OUT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {15, TARVIX_ATTR_TIMER_EVENT_OUTPUT_TERMINAL, true, kNamedByAttribute},
    {100, TARVIX_ATTR_OUTPUT_CLOCK_SOURCE, false, kMessageOutputClockSource},
    {101, TARVIX_ATTR_EXPORT_SAMP_CLK_OUTPUT_TERM, false, kNamedByAttribute},
};

// Only spaces and tabs are stripped, and an all-blank text gives an empty view. For example, "
// PFI0 \t" gives "PFI0".
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Entries are split on commas, trimmed, and compared exactly with `terminal`, which is not trimmed
// here. For "PFI0, PFI1" and "PFI1": the first entry "PFI0" differs, the prefix "PFI0," is
// dropped, and " PFI1" trims to a match. An empty list matches only an empty terminal.
bool listHolds(std::string_view list, std::string_view terminal) {
  while (true) {
    const size_t comma = list.find(',');
    if (trimmed(list.substr(0, comma)) == terminal) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

// outer_ takes the previous innermost set before this one is published, which makes the sets a
// stack on this thread. Entries past kMaxNames are dropped without notice. The destructor must run
// in reverse order of construction, which holds for the local objects used here.
CallerNames::CallerNames(std::initializer_list<CallerName> names) : outer_(tInnermostNames) {
  for (const CallerName& name : names) {
    if (count_ == kMaxNames) break;
    names_[count_++] = name;
  }
  tInnermostNames = this;
}

// Pops this set, so a refusal recorded after the caller returns is no longer renamed by it.
CallerNames::~CallerNames() { tInnermostNames = outer_; }

// Walks from the innermost set outward. Within one set only the first matching entry applies, but
// each outer set then sees the already-renamed message. For example, kRateOfTimePerRecord in
// ConfigureMultiHorizontal turns kMessageMinSampleRate at 2 into kMessageTimePerRecord at 2, and
// an entry in an outer caller could rename it again. An entry whose caller message is
// kEveryMessage keeps the message and changes only the position.
void CallerNames::rename(int32_t& message, ViInt32& position) {
  for (const CallerNames* names = tInnermostNames; names != nullptr; names = names->outer_) {
    for (size_t i = 0; i < names->count_; ++i) {
      const CallerName& name = names->names_[i];
      if (name.message != message && name.message != kEveryMessage) continue;
      if (name.callerMessage != kEveryMessage) message = name.callerMessage;
      position = name.callerPosition;
      break;
    }
  }
}

// An error always replaces the result and returns false, which stops the `&&` chains of the
// callers. A warning is recorded and kept only when warnings are elaborated and no earlier warning
// is held, so the first warning wins; step still returns true for it. A zero status changes
// nothing.
bool ConfigurationSteps::step(ViStatus status, int32_t message, ViInt32 position) {
  if (status < 0) {
    if (message != kNotRecorded) recordWithElaboration(since_, status, message, position);
    result_ = status;
    return false;
  }
  if (status > 0 && elaborateWarnings_ && result_ == 0) {
    if (message != kNotRecorded) recordWithElaboration(since_, status, message, position);
    result_ = status;
  }
  return true;
}

namespace {

// Records a refusal as the outermost caller names it: by the line of `message` (none for
// kRecordedPlain) or, for kNamedByAttribute, by the attribute's name, and by the parameter position.
ViStatus recordNamed(const qvmxlScopeElaborations::ErrorMark& since, ViStatus status, int32_t message,
                     ViAttr id, ViInt32 position) {
  // Renamed first, so the outermost caller's line and position are the ones recorded.
  CallerNames::rename(message, position);
  // The engine has a status for each of the first eight positions only; Ivi_ParamPositionError
  // answers a status of no position for a later one, which is named in the text instead.
  const bool positionStatus = position >= 1 && position <= kLastPositionStatus;
  // Without a position status, secondary stays 0 and the position is carried only by the text
  // built below.
  const ViStatus secondary = positionStatus ? Ivi_ParamPositionError(position) : 0;
  // Direct route: a message line, or none for kRecordedPlain, with position 0 or 1 through 8. The
  // elaboration library records it without text assembled here.
  if (message != kNamedByAttribute && (position == 0 || positionStatus)) {
    if (message == kRecordedPlain) {
      qvmxlScopeElaborations::recordOrAddTo(since, status, secondary, nullptr);
    } else {
      qvmxlScopeElaborations::setErrorWithElaboration(since, status, secondary, message);
    }
    return status;
  }
  // The session comes from the mark, so both recordWithElaboration overloads reach the same
  // session.
  const ViSession vi = since.session();
  std::string text;
  qvhtl::String line;
  // Named by attribute: the text is the attribute's name. Otherwise it is the message's
  // elaboration line, or nothing when that lookup fails.
  if (message == kNamedByAttribute) {
    qvmxlScopeElaborations::nameAttribute(vi, id, line);
    text.assign(line.view());
  } else if (message != kRecordedPlain && qvmxlScopeElaborations::getElaboration(vi, message, line) == 0) {
    text.assign(line.view());
  }
  // Only for a position outside 0 through 8. For position 10 with message 3152, the text is 3152's
  // line, a newline, the kMessageParameterPosition line, a space, and "10".
  if (!(position == 0 || positionStatus) &&
      qvmxlScopeElaborations::getElaboration(vi, kMessageParameterPosition, line) == 0 && !line.empty()) {
    text.append(text.empty() ? "" : "\n").append(line.view()).append(" ").append(std::to_string(position));
  }
  qvmxlScopeElaborations::recordOrAddTo(since, status, secondary, text.c_str());
  return status;
}

}  // namespace

// Attribute-named refusal with the position kept; CallerNames may still rename the position.
ViStatus recordNamedByAttribute(const qvmxlScopeElaborations::ErrorMark& since, ViStatus status, ViAttr id,
                                ViInt32 position) {
  return recordNamed(since, status, kNamedByAttribute, id, position);
}

ViStatus recordWithElaboration(ViSession vi, ViStatus status, int32_t message, ViInt32 position) {
  // Nothing is recorded after a mark taken now: an error recorded before stays as it is.
  return recordWithElaboration(qvmxlScopeElaborations::ErrorMark(vi), status, message, position);
}

// The attribute id is 0 here; only recordNamedByAttribute passes one.
ViStatus recordWithElaboration(const qvmxlScopeElaborations::ErrorMark& since, ViStatus status,
                               int32_t message, ViInt32 position) {
  return recordNamed(since, status, message, 0, position);
}

// A null terminal is refused at the terminal's position before the attribute is read.
ViStatus addExportedTerminal(ViSession vi, ViAttr id, ViConstString terminal, int32_t message) {
  if (terminal == nullptr)
    return recordWithElaboration(vi, kErrorNullPointer, kRecordedPlain, kTerminalPosition);
  // Every write goes through writeNamed at kTerminalPosition, so a refused list is named as the
  // terminal the caller passed.
  const auto write = [&](ViConstString list) {
    return writeNamed(vi, id, message, kTerminalPosition, [&] { return setText(vi, id, list); });
  };
  // kNoSource replaces the whole list instead of joining it, which clears every exported terminal.
  if (sameText(terminal, kNoSource)) return write(kNoSource);
  try {
    qvhtl::String read;
    // A failed read is returned as is, before any write.
    const ViStatus readStatus = getAttributeString(vi, nullptr, id, read);
    if (readStatus < 0) return readStatus;
    const std::string_view current(read.data(), read.size());
    const std::string_view wanted = trimmed(terminal);
    // A terminal already listed is not written again; the read's status, a warning included, is
    // the result.
    if (listHolds(current, wanted)) return readStatus;
    // An empty list holds no terminal either; joining to it would leave an empty entry.
    std::string list;
    // A blank list, or one holding only kNoSource, is replaced by the terminal. Otherwise the
    // untrimmed terminal is appended, so "PFI0" joined with " PFI1" becomes "PFI0, PFI1".
    if (trimmed(current).empty() || current == kNoSource) {
      list = terminal;
    } else {
      list.reserve(current.size() + 1 + wanted.size());
      list.append(current).append(",").append(terminal);
    }
    const ViStatus written = write(list.c_str());
    if (written < 0) return written;
    // A warning from the read takes precedence over the write's status once the write has
    // succeeded.
    return readStatus != 0 ? readStatus : written;
  } catch (const std::bad_alloc&) {
    recordStatus(vi, kErrorOutOfMemory);
    return kErrorOutOfMemory;
  }
}

// The channel list is checked first, then the finiteness of the three reals, all before any write.
// Writes then run in order and stop at the first refusal. Attributes written before that refusal
// are not put back here. Each value goes to every channel in channelList.
ViStatus cTarvixBasicImpl::ConfigureVertical(ViSession vi, ViConstString channelList, ViReal64 range,
                                             ViReal64 offset, ViInt32 coupling, ViReal64 probeAttenuation,
                                             ViBoolean enabled) {
  tScopeChannelParser parser(vi);
  if (const ViStatus parsed = refuseChannelList(vi, parser, channelList); parsed < 0) return parsed;
  if (const ViStatus refused = refuseArguments(
          vi, {{finite(probeAttenuation), 3161, 6}, {finite(range), 3162, 3}, {finite(offset), 3163, 4}});
      refused < 0) {
    return refused;
  }
  ConfigurationSteps steps(vi, false);
  steps.step(SetAttributeViBoolean(vi, channelList, TARVIX_ATTR_CHANNEL_ENABLED, enabled), kMessageChannelEnabled, 7) &&
      steps.step(SetAttributeViReal64(vi, channelList, TARVIX_ATTR_PROBE_ATTENUATION, probeAttenuation), 3161,
                 6) &&
      steps.step(SetAttributeViReal64(vi, channelList, TARVIX_ATTR_VERTICAL_RANGE, range), 3162, 3) &&
      steps.step(SetAttributeViReal64(vi, channelList, TARVIX_ATTR_VERTICAL_OFFSET, offset), 3163, 4) &&
      steps.step(SetAttributeViInt32(vi, channelList, TARVIX_ATTR_VERTICAL_COUPLING, coupling), 3164, 5);
  return steps.result();
}

// Same behaviour as ConfigureVertical, with the same positions.
ViStatus cTarvixBasicImpl::ConfigureChannel(ViSession vi, ViConstString channelList, ViReal64 range,
                                            ViReal64 offset, ViInt32 coupling, ViReal64 probeAttenuation,
                                            ViBoolean enabled) {
  return ConfigureVertical(vi, channelList, range, offset, coupling, probeAttenuation, enabled);
}

// The values are written one channel name at a time from the parsed grammar, impedance before
// frequency for each. The first refusal ends the loop, and channels handled before it keep their
// new values.
ViStatus cTarvixBasicImpl::ConfigureChanCharacteristics(ViSession vi, ViConstString channelList,
                                                        ViReal64 inputImpedance, ViReal64 maxInputFrequency) {
  tScopeChannelParser parser(vi);
  if (const ViStatus parsed = refuseChannelList(vi, parser, channelList); parsed < 0) return parsed;
  if (const ViStatus refused =
          refuseArguments(vi, {{finite(inputImpedance), 3158, 3}, {finite(maxInputFrequency), 3159, 4}});
      refused < 0) {
    return refused;
  }
  ConfigurationSteps steps(vi, false);
  for (const char* name : parser.grammar()) {
    if (!steps.step(Ivi_SetAttributeViReal64(vi, name, TARVIX_ATTR_INPUT_IMPEDANCE, 0, inputImpedance), 3158,
                    3) ||
        !steps.step(Ivi_SetAttributeViReal64(vi, name, TARVIX_ATTR_MAX_INPUT_FREQUENCY, 0, maxInputFrequency),
                    3159, 4)) {
      break;
    }
  }
  return steps.result();
}

// The attributes these two write hold one value for the session: the channel list is checked against
// the session's channels, and the values are written without a channel name, which the engine
// refuses for an attribute that has none.
ViStatus cTarvixBasicImpl::ConfigureNumberOfSamples(ViSession vi, ViConstString channelList, ViInt32 finite,
                                                    ViInt64 count) {
  // The flag must be exactly 0 or 1. Any other value is refused before the channel list is looked
  // at.
  if (finite != 0 && finite != 1) return badFiniteFlag(vi);
  tScopeChannelParser parser(vi);
  if (const ViStatus parsed = refuseChannelList(vi, parser, channelList); parsed < 0) return parsed;
  // chain stops at its first failure. The trigger type and fetch reference are written only where
  // the user has not set them, so a user's choice survives.
  StatusChain chain;
  // The count is checked and written only for a finite acquisition; the continuous branch ignores
  // it. For example, 3,000,000,000 is above 2,147,483,647 and is refused at position 4.
  if (finite == 1) {
    // The engine keeps the count in 32 bits; a larger one must not arrive cut.
    if (const ViStatus refused = refuseArguments(vi, {{count >= std::numeric_limits<ViInt32>::min() &&
                                                           count <= std::numeric_limits<ViInt32>::max(),
                                                       kMessageNumberOfSamples, 4}});
        refused < 0) {
      return refused;
    }
    // The plug-in registers no number of samples; an engine that has none names the attribute
    // nowhere else.
    const ViStatus samples = writeNamed(vi, TARVIX_ATTR_NUMBER_OF_SAMPLES, kNamedByAttribute, 0, [&] {
      return setInt(vi, TARVIX_ATTR_NUMBER_OF_SAMPLES, static_cast<ViInt32>(count));
    });
    // A refused count leaves the finite flag and the defaults untouched.
    if (samples < 0) return samples;
    // Finite: an immediate trigger and a fetch relative to the pretrigger, each as a default only.
    chain.add(samples) && chain.add(setFlag(vi, TARVIX_ATTR_NUMBER_OF_SAMPLES_IS_FINITE, true)) &&
        chain.add(setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_TRIGGER_TYPE, kTriggerImmediate)) &&
        chain.add(
            setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_FETCH_RELATIVE_TO, kFetchRelativeToPretrigger));
  } else {
    // Continuous: a software trigger and a fetch relative to the read pointer, each as a default
    // only; the count is not written.
    chain.add(setFlag(vi, TARVIX_ATTR_NUMBER_OF_SAMPLES_IS_FINITE, false)) &&
        chain.add(setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_TRIGGER_TYPE, kTriggerSoftware)) &&
        chain.add(
            setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_FETCH_RELATIVE_TO, kFetchRelativeToReadPointer));
  }
  return chain.result();
}

// Same flag and channel checks as ConfigureNumberOfSamples. A finite count of 0 or less is refused
// at position 4, while a continuous call accepts any count.
ViStatus cTarvixBasicImpl::ConfigureNumberOfRecords(ViSession vi, ViConstString channelList, ViInt32 finite,
                                                    ViInt64 count) {
  if (finite != 0 && finite != 1) return badFiniteFlag(vi);
  tScopeChannelParser parser(vi);
  if (const ViStatus parsed = refuseChannelList(vi, parser, channelList); parsed < 0) return parsed;
  // A finite number of records the device takes no record from is refused before anything changes.
  if (const ViStatus refused = refuseArguments(vi, {{finite == 0 || count > 0, 3085, 4}}); refused < 0)
    return refused;
  StatusChain chain;
  // The finite and continuous branches write different fetch-count and record-mode defaults, each
  // only where the user has not set it. Only the continuous branch allows more records than
  // memory.
  if (finite == 1) {
    chain.add(Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 0, count)) &&
        chain.add(setFlag(vi, TARVIX_ATTR_NUMBER_OF_RECORDS_IS_FINITE, true)) &&
        chain.add(setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_FETCH_NUM_RECORDS, ViInt64{-1})) &&
        chain.add(setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_FETCH_RECORD_MODE, ViInt32{0}));
  } else {
    chain.add(setFlag(vi, TARVIX_ATTR_NUMBER_OF_RECORDS_IS_FINITE, false)) &&
        chain.add(setFlag(vi, TARVIX_ATTR_ALLOW_MORE_RECORDS_THAN_MEMORY, true)) &&
        chain.add(setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_FETCH_NUM_RECORDS, ViInt64{1})) &&
        chain.add(setAttributeIfNotSetByUser(vi, "", TARVIX_ATTR_FETCH_RECORD_MODE, ViInt32{1}));
  }
  return chain.result();
}

// The lock is taken before anything is checked. A refused argument stops the call before the first
// write.
ViStatus cTarvixBasicImpl::ConfigureMultiHorizontalRate(ViSession vi, ViReal64 minSampleRate,
                                                        ViInt32 minNumPts, ViReal64 refPosition,
                                                        ViInt32 numRecords) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (const ViStatus refused =
          refuseHorizontal(vi, minSampleRate, kMessageMinSampleRate, minNumPts, refPosition, numRecords);
      refused < 0) {
    return refused;
  }
  // Writes run in a fixed order and stop at the first refusal. The rate's refusal carries
  // kMessageMinSampleRate at 2, which ConfigureMultiHorizontal and ConfigureAcquisitionRecord
  // rename to the time per record.
  ConfigurationSteps steps(vi, false);
  // The initial x is the operation's own choice, named by its attribute alone.
  steps.step(writeNamed(vi, TARVIX_ATTR_USE_SPEC_INITIAL_X, kNamedByAttribute, 0,
                        [&] { return setFlag(vi, TARVIX_ATTR_USE_SPEC_INITIAL_X, false); })) &&
      steps.step(Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_MIN_NUM_PTS, 0, minNumPts), 3083, 3) &&
      steps.step(setReal(vi, TARVIX_ATTR_MIN_SAMPLE_RATE, minSampleRate), kMessageMinSampleRate, 2) &&
      steps.step(setReal(vi, TARVIX_ATTR_HORZ_RECORD_REF_POSITION, refPosition), 3084, 4) &&
      steps.step(Ivi_SetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_NUM_RECORDS, 0, numRecords), 3085, 5);
  return steps.result();
}

ViStatus cTarvixBasicImpl::ConfigureMultiHorizontal(ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts,
                                                    ViReal64 refPosition, ViInt32 numRecords) {
  // ViInt32 divided by ViReal64 gives a real division: 1000 points over 0.001 s gives a rate of
  // 1e6. A time per record of 0 with positive points gives infinity, which refuseHorizontal names
  // as the time per record at position 2.
  const ViReal64 rate = minNumPts / timePerRecord;
  // Refused as the time per record given, before the rate made of it is.
  if (const ViStatus refused =
          refuseHorizontal(vi, rate, kMessageTimePerRecord, minNumPts, refPosition, numRecords);
      refused < 0) {
    return refused;
  }
  // Keeps the rate's refusal, recorded inside ConfigureMultiHorizontalRate, named as this call's
  // time per record.
  const CallerNames names{kRateOfTimePerRecord};
  return ConfigureMultiHorizontalRate(vi, rate, minNumPts, refPosition, numRecords);
}

ViStatus cTarvixBasicImpl::ConfigureHorizontal(ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts,
                                               ViReal64 refPosition) {
  // Records are fixed at 1 here. A refusal under kMessageNumberOfRecords is renamed by the
  // fixedByCaller entry, since this operation has no such parameter.
  const CallerNames names{fixedByCaller(kMessageNumberOfRecords)};
  return ConfigureMultiHorizontal(vi, timePerRecord, minNumPts, refPosition, 1);
}

ViStatus cTarvixBasicImpl::ConfigureHorizontalRate(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                                   ViReal64 refPosition) {
  // Same fixed single record as ConfigureHorizontal, without the rate conversion.
  const CallerNames names{fixedByCaller(kMessageNumberOfRecords)};
  return ConfigureMultiHorizontalRate(vi, minSampleRate, minNumPts, refPosition, 1);
}

ViStatus cTarvixBasicImpl::ConfigureHorizontalTiming(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                                     ViReal64 refPosition, ViInt32 numRecords,
                                                     ViBoolean enforceRealTime) {
  // The chain stops at a lock failure or a refused argument, before enforce real time is written.
  // Enforce real time is written before the horizontal settings and stays written if they are
  // refused afterwards.
  SessionLock lock(vi);
  StatusChain chain;
  chain.add(lock.status()) &&
      chain.add(
          refuseHorizontal(vi, minSampleRate, kMessageMinSampleRate, minNumPts, refPosition, numRecords)) &&
      chain.add(writeNamed(vi, TARVIX_ATTR_HORZ_ENFORCE_REALTIME, kNamedByAttribute, kEnforceRealTimePosition,
                           [&] {
                             return SetAttributeViBoolean(vi, nullptr, TARVIX_ATTR_HORZ_ENFORCE_REALTIME,
                                                          enforceRealTime);
                           })) &&
      chain.add(ConfigureMultiHorizontalRate(vi, minSampleRate, minNumPts, refPosition, numRecords));
  return chain.result();
}

// Checks run before the snapshot and before any write. The reference position and record count are
// fixed at 0 and 1, so only the points and the derived rate can be refused here.
ViStatus cTarvixBasicImpl::ConfigureAcquisitionRecord(ViSession vi, ViReal64 timePerRecord, ViInt32 minNumPts,
                                                      ViReal64 acquisitionStartTime) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  const ViReal64 rate = minNumPts / timePerRecord;
  if (const ViStatus refused = refuseHorizontal(vi, rate, kMessageTimePerRecord, minNumPts, 0.0, 1);
      refused < 0)
    return refused;
  if (const ViStatus refused = refuseArguments(vi, {{finite(acquisitionStartTime), 3086, 4}}); refused < 0)
    return refused;
  // The mark is taken before the settings change, so the refusal recorded at the end joins
  // anything recorded during the rollback.
  const qvmxlScopeElaborations::ErrorMark since(vi);
  // Holds the six settings of kHorizontalSettings so they can be put back if the start time is
  // refused.
  tConfigurationSnapshot before;
  ConfigurationSteps steps(vi, false);
  // If capture fails, the call returns before any setting is written.
  if (!steps.step(before.capture(vi, attributes_, kHorizontalSettings))) return steps.result();
  {
    // The rate is named as the time per record, and the reference position and record count as
    // fixed by this operation.
    const CallerNames names{kRateOfTimePerRecord, fixedByCaller(kMessageReferencePosition),
                            fixedByCaller(kMessageNumberOfRecords)};
    if (!steps.step(ConfigureMultiHorizontalRate(vi, rate, minNumPts, 0.0, 1))) return steps.result();
  }
  // Written last, because whether the start lies within the record is known only once the record
  // is written.
  const ViStatus written = setReal(vi, TARVIX_ATTR_ACQUISITION_START_TIME, acquisitionStartTime);
  // step returns true for success and for a warning, so both return here and leave the new
  // settings in place.
  if (steps.step(written)) return steps.result();
  // A start before the trigger is refused over a record the device cannot take from the new time per
  // record as well as over one it lies before; only in the second case is the start time the cause.
  const bool recordRefused = acquisitionStartTime < 0.0 && !recordResolves(vi);
  // The start time was refused over the new record: the settings go back to what they were, the
  // user's marks included, as after a refused import.
  StatusChain back;
  bool timePerRecordRefused = false;
  {
    // The rollback runs inside kept's scope, which ends before the start time's refusal is
    // recorded.
    tKeptErrorInformation kept(vi);
    // Resets stop at the first failure. The snapshot is restored only if every reset succeeded.
    for (const ViAttr id : kHorizontalSettings) {
      if (!back.add(ResetAttribute(vi, nullptr, id))) break;
    }
    back.failed() || back.add(before.restore(vi));
    // Where the record the settings made before resolves, the new time per record is what the device
    // cannot take; else the rest of the configuration is, which the start time's write met first.
    timePerRecordRefused = recordRefused && !back.failed() && recordResolves(vi);
  }
  if (timePerRecordRefused) {
    recordWithElaboration(since, written, kMessageTimePerRecord, 2);
  } else {
    recordWithElaboration(since, written, 3086, 4);
  }
  // Passes the rollback's result, so a failed restore is recorded against the same mark.
  recordLostConfiguration(since, back.result());
  // The result holds the start time write's failure status.
  return steps.result();
}

// The lock status goes into the chain first, so a lock warning can remain the result.
ViStatus cTarvixBasicImpl::ActualRecordLength(ViSession vi, ViInt32* recordLength) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  // A null output is refused at position 2 before the length is read.
  if (recordLength == nullptr) return recordWithElaboration(vi, kErrorNullPointer, 3082, 2);
  // The engine keeps the length in 64 bits; one the output cannot hold is refused, not cut.
  ViInt64 length = 0;
  if (!chain.add(GetAttributeViInt64(vi, nullptr, TARVIX_ATTR_HORZ_RECORD_LENGTH, &length)))
    return chain.result();
  // A length the 32-bit output cannot hold, such as 3,000,000,000, is refused, and *recordLength
  // is left unchanged.
  if (length < std::numeric_limits<ViInt32>::min() || length > std::numeric_limits<ViInt32>::max()) {
    return recordWithElaboration(vi, kErrorInternal, kRecordedPlain);
  }
  *recordLength = static_cast<ViInt32>(length);
  return chain.result();
}

// Same lock and null-output handling as ActualRecordLength; the rate is written straight into the
// output.
ViStatus cTarvixBasicImpl::SampleRate(ViSession vi, ViReal64* sampleRate) {
  SessionLock lock(vi);
  StatusChain chain;
  if (!chain.add(lock.status())) return chain.result();
  if (sampleRate == nullptr) return recordWithElaboration(vi, kErrorNullPointer, 3081, 2);
  chain.add(GetAttributeViReal64(vi, nullptr, TARVIX_ATTR_HORZ_SAMPLE_RATE, sampleRate));
  return chain.result();
}

// The unnamed boolean is ignored. The three source texts are written as given in a fixed order,
// and the first refusal stops the rest.
ViStatus cTarvixBasicImpl::ConfigureClock(ViSession vi, ViConstString inputClockSource,
                                          ViConstString outputClockSource, ViConstString clockSyncPulseSource,
                                          ViBoolean) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  ConfigurationSteps steps(vi, false);
  steps.step(setText(vi, TARVIX_ATTR_INPUT_CLOCK_SOURCE, inputClockSource), 3130, 2) &&
      steps.step(setText(vi, TARVIX_ATTR_OUTPUT_CLOCK_SOURCE, outputClockSource), kMessageOutputClockSource, 3) &&
      steps.step(setText(vi, TARVIX_ATTR_CLOCK_SYNC_PULSE_SOURCE, clockSyncPulseSource), 3128, 4);
  return steps.result();
}

// Only a non-finite delay is refused before the write. Any nonzero status after it, a warning
// included, is recorded under 3133 and returned.
ViStatus cTarvixBasicImpl::AdjustSampleClockRelativeDelay(ViSession vi, ViReal64 delay) {
  if (const ViStatus refused = refuseArguments(vi, {{finite(delay), 3133, 2}}); refused < 0) return refused;
  const qvmxlScopeElaborations::ErrorMark since(vi);
  const ViStatus status = setReal(vi, TARVIX_ATTR_SAMPLE_CLOCK_RELATIVE_DELAY, delay);
  return status == 0 ? 0 : recordWithElaboration(since, status, 3133);
}

ViStatus cTarvixBasicImpl::ConfigureTriggerSource(ViSession vi, ViConstString source, ViInt32 triggerType,
                                                  ViReal64 delay, ViReal64 holdoff) {
  // An immediate source with a digital trigger type is refused before any other check or write.
  if (sameText(source, kImmediate) && triggerType == kTriggerDigital) {
    return recordWithElaboration(vi, kErrorImmediateDigitalTrigger, 3167);
  }
  if (const ViStatus refused = refuseArguments(vi, {{finite(delay), 3152, 4}, {finite(holdoff), 3150, 5}});
      refused < 0) {
    return refused;
  }
  // The type is written before the source, and the first refusal stops both.
  ConfigurationSteps steps(vi, false);
  if (!steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_TYPE, triggerType), 3136, 3) ||
      !steps.step(setText(vi, TARVIX_ATTR_TRIGGER_SOURCE, source), 3149, 2)) {
    return steps.result();
  }
  // Checked only after the type and source are written, so those two stay written when both
  // holdoff and delay are positive. One of them at zero or below passes.
  if (holdoff > 0.0 && delay > 0.0) return recordWithElaboration(vi, kErrorHoldoffAndDelay, kRecordedPlain);
  steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_DELAY_TIME, delay), 3152, 4) &&
      steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_HOLDOFF, holdoff), 3150, 5);
  return steps.result();
}

// Unlike ConfigureTriggerSource, this one holds the session lock and carries the lock's status
// into the steps.
ViStatus cTarvixBasicImpl::ConfigureTrigger(ViSession vi, ViInt32 triggerType, ViReal64 holdoff) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (const ViStatus refused = refuseArguments(vi, {{finite(holdoff), 3150, 3}}); refused < 0) return refused;
  ConfigurationSteps steps(vi, true);
  steps.keep(lock.status());
  if (!steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_TYPE, triggerType), 3136)) return steps.result();
  // Only immediate and software types bring their own source; for any other type the source
  // already set stays.
  const char* source = triggerType == kTriggerImmediate  ? kImmediate
                       : triggerType == kTriggerSoftware ? kSoftwareTrigger
                                                         : nullptr;
  if (source != nullptr && !steps.step(setText(vi, TARVIX_ATTR_TRIGGER_SOURCE, source), kRecordedPlain)) {
    return steps.result();
  }
  steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_HOLDOFF, holdoff), 3150);
  return steps.result();
}

// Writes the coupling alone, under the lock, recorded under 3151.
ViStatus cTarvixBasicImpl::ConfigureTriggerCoupling(ViSession vi, ViInt32 coupling) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  ConfigurationSteps steps(vi, true);
  steps.keep(lock.status());
  steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_COUPLING, coupling), 3151);
  return steps.result();
}

// Level, coupling and slope are written in that order, each refusal recorded with its own line.
ViStatus cTarvixBasicImpl::ConfigureEdgeTrigger(ViSession vi, ViReal64 level, ViInt32 coupling,
                                                ViInt32 slope) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (const ViStatus refused = refuseArguments(vi, {{finite(level), 3148, 2}}); refused < 0) return refused;
  ConfigurationSteps steps(vi, true);
  steps.keep(lock.status());
  steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_LEVEL, level), 3148) &&
      steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_COUPLING, coupling), 3143) &&
      steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_SLOPE, slope), 3146);
  return steps.result();
}

// Source, level and slope are written first and stop at the first refusal. Their lock status is
// not kept into the result.
ViStatus cTarvixBasicImpl::ConfigureEdgeTriggerSource(ViSession vi, ViConstString source, ViReal64 level,
                                                      ViInt32 slope) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (const ViStatus refused = refuseArguments(vi, {{finite(level), 3148, 3}}); refused < 0) return refused;
  ConfigurationSteps steps(vi, true);
  if (!steps.step(setText(vi, TARVIX_ATTR_TRIGGER_SOURCE, source), 3149) ||
      !steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_LEVEL, level), 3148) ||
      !steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_SLOPE, slope), 3146)) {
    return steps.result();
  }
  // From here the result is built afresh; the warnings above stay recorded only.
  const qvmxlScopeElaborations::ProbeMark probe(vi);
  // A source that coerces to a channel name sets an edge trigger with zero hysteresis.
  const ViStatus coerced = Ivi_CoerceChannelName(vi, source, nullptr);
  if (coerced >= 0) {
    StatusChain chain;
    chain.add(coerced) && chain.add(setInt(vi, TARVIX_ATTR_TRIGGER_TYPE, kTriggerEdge)) &&
        chain.add(setReal(vi, TARVIX_ATTR_TRIGGER_HYSTERESIS, 0.0));
    return chain.result();
  }
  // Any coercion error other than kErrorNotAChannel is recorded with no elaboration line and
  // returned.
  if (coerced != kErrorNotAChannel) return recordWithElaboration(vi, coerced, kRecordedPlain);
  // Not a channel: the coercion's error information is no failure of this operation.
  probe.dropRefusal();
  // The external source resets only the hysteresis and leaves the trigger type unchanged. Any
  // other non-channel source sets immediate for kImmediate and digital otherwise; for example,
  // "PFI0" gives digital.
  if (sameText(source, kExternal)) return setReal(vi, TARVIX_ATTR_TRIGGER_HYSTERESIS, 0.0);
  return setInt(vi, TARVIX_ATTR_TRIGGER_TYPE,
                sameText(source, kImmediate) ? kTriggerImmediate : kTriggerDigital);
}

// Both reals are checked before writes, which run level, slope, hysteresis, coupling.
ViStatus cTarvixBasicImpl::ConfigureHysteresisTrigger(ViSession vi, ViReal64 level, ViReal64 hysteresis,
                                                      ViInt32 coupling, ViInt32 slope) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (const ViStatus refused = refuseArguments(vi, {{finite(level), 3148, 2}, {finite(hysteresis), 3147, 3}});
      refused < 0) {
    return refused;
  }
  ConfigurationSteps steps(vi, true);
  steps.keep(lock.status());
  steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_LEVEL, level), 3148) &&
      steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_SLOPE, slope), 3146) &&
      steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_HYSTERESIS, hysteresis), 3147) &&
      steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_COUPLING, coupling), 3143);
  return steps.result();
}

// Writes the slope alone, under the lock, recorded under 3146.
ViStatus cTarvixBasicImpl::ConfigureDigitalTrigger(ViSession vi, ViInt32 slope) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  ConfigurationSteps steps(vi, true);
  steps.keep(lock.status());
  steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_SLOPE, slope), 3146);
  return steps.result();
}

// The window's levels sit at positions 2 and 3 here; the composite ConfigureTriggerWindow passes 3
// and 4.
ViStatus cTarvixBasicImpl::ConfigureWindowTrigger(ViSession vi, ViReal64 lowLevel, ViReal64 highLevel,
                                                  ViInt32 coupling, ViInt32 windowMode) {
  SessionLock lock(vi);
  if (lock.status() < 0) return lock.status();
  if (const ViStatus refused = refuseWindow(vi, lowLevel, 2, highLevel, 3); refused < 0) return refused;
  ConfigurationSteps steps(vi, true);
  steps.keep(lock.status());
  steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_WINDOW_LOW_LEVEL, lowLevel), 3145) &&
      steps.step(setReal(vi, TARVIX_ATTR_TRIGGER_WINDOW_HIGH_LEVEL, highLevel), 3144) &&
      steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_COUPLING, coupling), 3143) &&
      steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_WINDOW_MODE, windowMode), 3142);
  return steps.result();
}

// There is no lock and no argument check. A refused source is not recorded but still stops the
// writes that follow.
ViStatus cTarvixBasicImpl::ConfigureTVTriggerSource(ViSession vi, ViConstString source, ViInt32 signalFormat,
                                                    ViInt32 event, ViInt32 polarity) {
  ConfigurationSteps steps(vi, true);
  steps.step(setText(vi, TARVIX_ATTR_TRIGGER_SOURCE, source), kNotRecorded) &&
      steps.step(setInt(vi, TARVIX_ATTR_TV_TRIGGER_SIGNAL_FORMAT, signalFormat), 3156) &&
      steps.step(setInt(vi, TARVIX_ATTR_TV_TRIGGER_EVENT, event), 3155) &&
      steps.step(setInt(vi, TARVIX_ATTR_TV_TRIGGER_POLARITY, polarity), 3154);
  return steps.result();
}

// Any nonzero status, a warning included, is recorded under 3153 against a mark taken before the
// write.
ViStatus cTarvixBasicImpl::ConfigureTVTriggerLineNumber(ViSession vi, ViInt32 lineNumber) {
  const qvmxlScopeElaborations::ErrorMark since(vi);
  const ViStatus status = setInt(vi, TARVIX_ATTR_TV_TRIGGER_LINE_NUMBER, lineNumber);
  return status == 0 ? 0 : recordWithElaboration(since, status, 3153);
}

// The source part carries the source at 2, delay at 7 and holdoff at 6. The edge part follows only
// if the source part succeeds.
ViStatus cTarvixBasicImpl::ConfigureTriggerEdge(ViSession vi, ViConstString source, ViReal64 level,
                                                ViInt32 slope, ViInt32 coupling, ViReal64 holdoff,
                                                ViReal64 delay) {
  // A later part's argument is refused before the first part writes.
  if (const ViStatus refused = refuseArguments(
          vi, {{finite(delay), 3152, 7}, {finite(holdoff), 3150, 6}, {finite(level), 3148, 3}});
      refused < 0) {
    return refused;
  }
  StatusChain chain;
  chain.add(configureTriggerSourceOf(*this, vi, source, kTriggerEdge, delay, holdoff, 2, 7, 6)) &&
      chain.add(ConfigureEdgeTrigger(vi, level, coupling, slope));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ConfigureTriggerHysteresis(ViSession vi, ViConstString source, ViReal64 level,
                                                      ViReal64 hysteresis, ViInt32 slope, ViInt32 coupling,
                                                      ViReal64 holdoff, ViReal64 delay) {
  // Delay and holdoff are checked before level and hysteresis, so with all four non-finite the
  // delay at position 8 is reported.
  if (const ViStatus refused = refuseArguments(vi, {{finite(delay), 3152, 8},
                                                    {finite(holdoff), 3150, 7},
                                                    {finite(level), 3148, 3},
                                                    {finite(hysteresis), 3147, 4}});
      refused < 0) {
    return refused;
  }
  StatusChain chain;
  chain.add(configureTriggerSourceOf(*this, vi, source, kTriggerHysteresis, delay, holdoff, 2, 8, 7)) &&
      chain.add(ConfigureHysteresisTrigger(vi, level, hysteresis, coupling, slope));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ConfigureTriggerWindow(ViSession vi, ViConstString source, ViReal64 lowLevel,
                                                  ViReal64 highLevel, ViInt32 windowMode, ViInt32 coupling,
                                                  ViReal64 holdoff, ViReal64 delay) {
  // Delay and holdoff are checked before the window levels; the levels use positions 3 and 4 here.
  if (const ViStatus refused = refuseArguments(vi, {{finite(delay), 3152, 8}, {finite(holdoff), 3150, 7}});
      refused < 0) {
    return refused;
  }
  if (const ViStatus refused = refuseWindow(vi, lowLevel, 3, highLevel, 4); refused < 0) return refused;
  StatusChain chain;
  chain.add(configureTriggerSourceOf(*this, vi, source, kTriggerWindow, delay, holdoff, 2, 8, 7)) &&
      chain.add(ConfigureWindowTrigger(vi, lowLevel, highLevel, coupling, windowMode));
  return chain.result();
}

ViStatus cTarvixBasicImpl::ConfigureTriggerDigital(ViSession vi, ViConstString source, ViInt32 slope,
                                                   ViReal64 holdoff, ViReal64 delay) {
  // The digital part writes only the slope, after the source part succeeds.
  if (const ViStatus refused = refuseArguments(vi, {{finite(delay), 3152, 5}, {finite(holdoff), 3150, 4}});
      refused < 0) {
    return refused;
  }
  StatusChain chain;
  chain.add(configureTriggerSourceOf(*this, vi, source, kTriggerDigital, delay, holdoff, 2, 5, 4)) &&
      chain.add(ConfigureDigitalTrigger(vi, slope));
  return chain.result();
}

// The source is fixed, so its position is 0. Delay and holdoff are checked at positions 3 and 2.
ViStatus cTarvixBasicImpl::ConfigureTriggerSoftware(ViSession vi, ViReal64 holdoff, ViReal64 delay) {
  if (const ViStatus refused = refuseArguments(vi, {{finite(delay), 3152, 3}, {finite(holdoff), 3150, 2}});
      refused < 0) {
    return refused;
  }
  return configureTriggerSourceOf(*this, vi, kSoftwareTrigger, kTriggerSoftware, delay, holdoff, 0, 3, 2);
}

// Source, delay and holdoff are all fixed by this operation, so none of them has a position to be
// named at.
ViStatus cTarvixBasicImpl::ConfigureTriggerImmediate(ViSession vi) {
  return configureTriggerSourceOf(*this, vi, kImmediate, kTriggerImmediate, 0.0, 0.0, 0, 0, 0);
}

ViStatus cTarvixBasicImpl::ConfigureTriggerVideo(ViSession vi, ViConstString source,
                                                 ViBoolean enableDCRestore, ViInt32 signalFormat,
                                                 ViInt32 event, ViInt32 lineNumber, ViInt32 polarity,
                                                 ViInt32 coupling, ViReal64 holdoff, ViReal64 delay) {
  // Delay and holdoff sit at positions 10 and 9, past the eight that have position statuses, so a
  // refusal names them in its text.
  if (const ViStatus refused = refuseArguments(vi, {{finite(delay), 3152, 10}, {finite(holdoff), 3150, 9}});
      refused < 0) {
    return refused;
  }
  StatusChain chain;
  // The source is written twice: once as the trigger source part, and again at the start of the TV
  // part.
  if (!chain.add(configureTriggerSourceOf(*this, vi, source, kTriggerVideo, delay, holdoff, 2, 10, 9)) ||
      !chain.add(ConfigureTVTriggerSource(vi, source, signalFormat, event, polarity)) ||
      !chain.add(ConfigureTVTriggerLineNumber(vi, lineNumber))) {
    return chain.result();
  }
  // Coupling and DC restore are written only after the TV line number; their result joins the
  // chain.
  ConfigurationSteps steps(vi, true);
  steps.step(setInt(vi, TARVIX_ATTR_TRIGGER_COUPLING, coupling), 3151) &&
      steps.step(setFlag(vi, TARVIX_ATTR_ENABLE_DC_RESTORE, enableDCRestore != 0), 3157);
  chain.add(steps.result());
  return chain.result();
}

// The first entry whose signal matches decides. An entry with id 0 writes nothing and returns 0.
// Joined terminals go through addExportedTerminal, and the rest replace the attribute's text with
// the terminal as given.
ViStatus cTarvixBasicImpl::ExportSignal(ViSession vi, ViInt32 signal, ViConstString outputTerminal) {
  for (const ExportedSignal& exported : kExportedSignals) {
    if (exported.signal != signal) continue;
    if (exported.id == 0) return 0;
    if (exported.added) return addExportedTerminal(vi, exported.id, outputTerminal, exported.message);
    return writeNamed(vi, exported.id, exported.message, kTerminalPosition,
                      [&] { return SetAttributeViString(vi, "", exported.id, outputTerminal); });
  }
  // A signal with no entry is refused as an invalid value at position 2.
  return recordWithElaboration(vi, kErrorInvalidValue, 3132, 2);
}

}  // namespace tarvixcommon
