/*
 * Simulates an instrument fed by known signals, one per channel index. Each configuration call
 * keeps its settings in public fields and appends "Name(args)" to `calls` through `note`, which
 * also looks up `failures` by name so any logged operation can be made to fail. FetchMeasurement
 * then answers from the channel's signal under the last range, rate and points given. The first
 * ConfigureHorizontalTiming switches AcquisitionStatus from the base class's scripted statuses to
 * `timedStatus`, and a chosen timing call can make acquisitions stall from then on. useTables
 * fills the inherited range-table pointers with fixed tables.
 */
#include "SignalDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/Time.h"

namespace qvtest {

namespace {

// A null pointer is logged as bare null and any text in quotes, so the two are told apart in
// `calls`.
std::string text(ViConstString value) { return value == nullptr ? "null" : '"' + std::string(value) + '"'; }

template <class... Args>
std::string call(const char* name, const Args&... args) {
  std::ostringstream out;
  out << name << '(';
  const char* separator = "";
  ((out << separator << args, separator = ","), ...);
  out << ')';
  return out.str();
}

// A coerced-range row covering min to max that coerces to `coerced`, with no command string and
// command value 0.
IviRangeTableEntry entry(double min, double max, double coerced) { return {min, max, coerced, nullptr, 0}; }

}  // namespace

// Matches the name followed by "(", so asking for "Configure" does not also return
// "ConfigureVertical(...)" entries.
std::vector<std::string> SignalDevice::callsNamed(const std::string& name) const {
  std::vector<std::string> found;
  for (const std::string& c : calls)
    if (c.compare(0, name.size() + 1, name + "(") == 0) found.push_back(c);
  return found;
}

void SignalDevice::useTables(bool otherImpedance) {
  // Each table ends with this sentinel row, whose command string marks the end for readers walking
  // the entries.
  const IviRangeTableEntry end = {0.0, 0.0, 0.0, QVIVI_RANGE_TABLE_END_STRING, 0};
  tableStore_[0] = {entry(0.0, 0.2, 0.2), entry(0.2, 1.0, 1.0), entry(1.0, 5.0, 5.0), entry(5.0, 10.0, 10.0),
                    end};
  tableStore_[1] = {entry(0.0, 0.1, 0.1), entry(0.1, 1.0, 1.0), end};
  tableStore_[2] = {entry(0.0, 0.2, 0.05), entry(0.2, 1.0, 0.05), entry(1.0, 5.0, 0.05),
                    entry(5.0, 10.0, 0.05), end};
  tableStore_[3] = {entry(0.0, 0.1, 0.05), entry(0.1, 1.0, 0.05), end};
  tableStore_[4] = {entry(0.0, 1e3, 1e3),   entry(1e3, 1e4, 1e4),
                    entry(1e4, 1e5, 1e5),   entry(1e5, 2.5e5, 2.5e5),
                    entry(2.5e5, 1e6, 1e6), entry(1e6, 1e7, 1e7),
                    entry(1e7, 1e8, 1e8),   entry(1e8, 1e9, 1e9),
                    entry(1e9, 1e10, 1e10), end};
  tableStore_[5] = {entry(0, 100, 100),           entry(100, 1000, 1000),          entry(1000, 16384, 16384),
                    entry(16384, 100000, 100000), entry(100000, 1000000, 1000000), end};
  // tables_ point into tableStore_, so the tables stay usable only while this device lives and
  // tableStore_ is not refilled.
  for (int i = 0; i < 6; ++i) tables_[i] = {qvivi::kRangeCoerced, 0, 0, nullptr, tableStore_[i].data()};
  highImpedanceRanges_ = &tables_[0];
  highImpedanceThresholds_ = &tables_[2];
  // Without other impedance these pointers are null, so readers see no other-impedance ranges or
  // thresholds.
  otherImpedanceRanges_ = otherImpedance ? &tables_[1] : nullptr;
  otherImpedanceThresholds_ = otherImpedance ? &tables_[3] : nullptr;
  sampleRates_ = &tables_[4];
  recordLengths_ = &tables_[5];
}

// The entry is logged before the failure lookup, so failing calls also appear in `calls`. The
// first pair in `failures` whose name equals the text before "(" gives the status; otherwise the
// result is 0.
ViStatus SignalDevice::note(const std::string& entry) {
  calls.push_back(entry);
  const std::string name = entry.substr(0, entry.find('('));
  for (const auto& [failing, status] : failures)
    if (failing == name) return status;
  return 0;
}

// atoi takes the list's leading integer, so "1" is index 1 and a non-numeric list becomes 0; null
// gives -1, which skips range recording and falls back to a flat signal.
int SignalDevice::channelIndex(ViConstString name) const { return name == nullptr ? -1 : std::atoi(name); }

ViStatus SignalDevice::ConfigureVertical(ViSession, ViConstString channelList, ViReal64 range,
                                         ViReal64 offset, ViInt32 coupling, ViReal64 probeAttenuation,
                                         ViBoolean enabled) {
  const int i = channelIndex(channelList);
  if (i >= 0) {
    // ranges grows on demand with 0 fill, so configuring channel 3 first leaves channels 0 to 2 at
    // range 0, whose clamp window in FetchMeasurement is [0,0].
    if (ranges.size() <= static_cast<size_t>(i)) ranges.resize(static_cast<size_t>(i) + 1, 0.0);
    ranges[static_cast<size_t>(i)] = range;
  }
  return note(call("ConfigureVertical", text(channelList), range, offset, coupling, probeAttenuation,
                   static_cast<int>(enabled)));
}

ViStatus SignalDevice::ConfigureHorizontalRate(ViSession, ViReal64 minSampleRate, ViInt32 minNumPts,
                                               ViReal64 refPosition) {
  rate = minSampleRate;
  points = minNumPts;
  return note(call("ConfigureHorizontalRate", minSampleRate, minNumPts, refPosition));
}

ViStatus SignalDevice::ConfigureHorizontalTiming(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                                 ViReal64 refPosition, ViInt32 numRecords,
                                                 ViBoolean enforceRealTime) {
  rate = minSampleRate;
  points = minNumPts;
  timing_ = true;
  // With the default 0 the pre-incremented count never matches, so nothing stalls. Once the chosen
  // call is reached, timedStatus 0 and pointsPerMs 0 stay for every later call.
  if (++timings_ == stallFromTiming) {
    timedStatus = 0;
    pointsPerMs = 0.0;
  }
  // The waits read what the session was configured with.
  Ivi_SetAttributeViReal64(vi, nullptr, 1150009, 0, minSampleRate);
  Ivi_SetAttributeViInt64(vi, nullptr, 1250009, 0, minNumPts);
  return note(call("ConfigureHorizontalTiming", minSampleRate, minNumPts, refPosition, numRecords,
                   static_cast<int>(enforceRealTime)));
}

ViStatus SignalDevice::ConfigureAcquisition(ViSession, ViInt32 type) {
  return note(call("ConfigureAcquisition", type));
}

ViStatus SignalDevice::ConfigureClock(ViSession, ViConstString in, ViConstString out, ViConstString sync,
                                      ViBoolean unread) {
  return note(call("ConfigureClock", text(in), text(out), text(sync), static_cast<int>(unread)));
}

ViStatus SignalDevice::ConfigureTriggerImmediate(ViSession) { return note("ConfigureTriggerImmediate()"); }

ViStatus SignalDevice::ConfigureTriggerSource(ViSession, ViConstString source, ViInt32 type, ViReal64 delay,
                                              ViReal64 holdoff) {
  return note(call("ConfigureTriggerSource", text(source), type, delay, holdoff));
}

ViStatus SignalDevice::ConfigureEdgeTrigger(ViSession, ViReal64 level, ViInt32 coupling, ViInt32 slope) {
  return note(call("ConfigureEdgeTrigger", level, coupling, slope));
}

ViStatus SignalDevice::ClearWaveformProcessing(ViSession, ViConstString channelList) {
  return note(call("ClearWaveformProcessing", text(channelList)));
}

ViStatus SignalDevice::ClearWaveformMeasurementStats(ViSession, ViConstString channelList, ViInt32 which) {
  return note(call("ClearWaveformMeasurementStats", text(channelList), which));
}

ViStatus SignalDevice::FetchMeasurement(ViSession, ViConstString channelList, ViReal64 timeout,
                                        ViInt32 function, ViReal64* results) {
  // A failing status returns before *results is written, so a scripted failure leaves the output
  // untouched.
  const ViStatus status = note(call("FetchMeasurement", text(channelList), timeout, function));
  if (status < 0) return status;
  const int i = channelIndex(channelList);
  // Channels beyond `signals` answer as a flat zero signal, and channels beyond `ranges` clamp
  // into [0,0].
  const Signal s =
      i >= 0 && static_cast<size_t>(i) < signals.size() ? signals[static_cast<size_t>(i)] : Signal{};
  const double half =
      i >= 0 && static_cast<size_t>(i) < ranges.size() ? ranges[static_cast<size_t>(i)] / 2.0 : 0.0;
  // Needs at least one full period per record and the frequency below half the rate: 1 kHz at 1e6
  // samples/s with 1000 points spans 1000*1000/1e6 = 1 period and resolves, while 500 points span
  // 0.5 and both readings become 0.
  const bool resolved = s.amplitude > 0.0 && rate > 0.0 && points > 0 && s.frequency * points / rate >= 1.0 &&
                        s.frequency < rate / 2.0;
  switch (function) {
    case 6:
      *results = std::clamp(s.offset + s.amplitude, -half, half);
      break;
    case 7:
      *results = std::clamp(s.offset - s.amplitude, -half, half);
      break;
    case 1008:
      *results = resolved ? s.frequency : 0.0;
      break;
    case 1009:
      *results = resolved ? s.amplitude : 0.0;
      break;
    default:
      *results = 0.0;
  }
  return status;
}

ViStatus SignalDevice::ResetAttribute(ViSession vi, ViConstString channelName, ViAttr id) {
  // The engine value changes before logging, so it is reset even when ResetAttribute is scripted
  // to fail.
  if (id == 1250103) Ivi_SetAttributeViReal64(vi, channelName, id, 0, 1000000.0);
  return note(call("ResetAttribute", text(channelName), id));
}

ViStatus SignalDevice::SetAttributeViReal64(ViSession, ViConstString channelName, ViAttr id, ViReal64 value) {
  return note(call("SetAttributeViReal64", text(channelName), id, value));
}

ViStatus SignalDevice::AcquisitionStatus(ViSession vi, ViInt32* status) {
  // timedStatusError takes precedence over timedStatus and leaves *status unwritten.
  if (!timing_) return TestDevice::AcquisitionStatus(vi, status);
  if (timedStatusError != 0) return timedStatusError;
  *status = timedStatus;
  return 0;
}

ViStatus SignalDevice::InitiateAcquisition(ViSession vi) {
  // The start time is taken before the failure check, so points done restart even on a scripted
  // failure. On success the base call also logs into TestDevice's own log.
  pointsStartMs = qvapal_getCurrentTime(qvapal_kMilliseconds);
  const ViStatus status = note("InitiateAcquisition()");
  return status != 0 ? status : TestDevice::InitiateAcquisition(vi);
}

ViStatus SignalDevice::CompleteAcquisition(ViSession vi) {
  const ViStatus status = note("CompleteAcquisition()");
  // A scripted failure skips the base class, so TestDevice's log and script are not consulted.
  return status != 0 ? status : TestDevice::CompleteAcquisition(vi);
}

}  // namespace qvtest
