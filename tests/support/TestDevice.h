// A plug-in session object for tests: the pure operations, and a few generic ones, answer from a
// script and log their calls with their arguments.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "plugin/CachedChannelData.h"
#include "plugin/MeasurementObjects.h"
#include "plugin/TarvixBasicImpl.h"

namespace qvtest {

class TestDevice : public tarvixcommon::cTarvixBasicImpl {
 public:
  TestDevice() { ++live(); }
  ~TestDevice() override { --live(); }

  // The answer of an operation by name from now on (0 when none is scripted).
  void script(const std::string& operation, ViStatus status) { answers_[operation] = status; }
  // "Name(arguments)" per call: numbers in decimal, texts quoted or null, addresses as "addr" or
  // "null", the 64-bit arguments in hexadecimal.
  const std::vector<std::string>& log() const { return log_; }
  // The names of the calls, in order.
  std::vector<std::string> names() const;
  void clearLog() { log_.clear(); }

  // The acquisition's start as GetStartTimestampInformation reports it.
  uint32_t startStamp[4] = {};
  double deviceStartSeconds = 0.0;
  // What the fetch writes: records per channel (fewer when the session's number of records to fetch
  // is positive and smaller); actual samples per waveform (the requested count
  // when negative); sample k of a waveform is fetchValues[k % size], or waveform x 100 + k when
  // empty, in the data type's form. Record i has absolute initial x 1 + i, relative initial x
  // i - 0.5, x increment 0.001, offset 0.25, gain 0.5, reserved values 3 and 4.
  int32_t fetchRecords = 1;
  int32_t recordsPerChannel(ViSession vi) const;
  int32_t fetchActual = -1;
  std::vector<double> fetchValues;
  tarvixcommon::tCachedChannelData cache;
  // What AcquisitionStatus reports, call by call.
  std::vector<ViInt32> acquisitionStatuses;
  size_t acquisitionStatusCalls = 0;
  // TARVIX_ATTR_POINTS_DONE (1150082) of the session: this many points per millisecond of the
  // platform clock since `growPointsDone`, which registers it in the engine.
  double pointsPerMs = 0.0;
  uint64_t pointsStartMs = 0;
  ViStatus growPointsDone(ViSession vi, double perMs);
  void setChannelCount(ViInt32 count) { channelCount_ = count; }
  // Measurement library i (the secondaries after the primaries) once they exist.
  qvmeas::measLib& library(int32_t i);
  // Test devices alive in the process.
  static int& live();

  ViStatus IviInit(ViConstString resourceName, ViBoolean idQuery, ViBoolean reset, ViSession vi) override {
    return answer("IviInit", resourceName, idQuery, reset, vi);
  }
  ViStatus IviClose(ViSession vi) override { return answer("IviClose", vi); }
  // Channels of the list times their records; a scripted error is returned before counting.
  ViStatus ActualNumWfms(ViSession vi, ViConstString channelList, ViInt32* numWfms) override;
  // Writes known samples and records through the destination (a flat buffer over `samples` and
  // `info` when none) and offers them to the cache; a scripted error is returned before that.
  ViStatus FetchToDestination(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                              ViInt32 dataType, void* samples, tarvixcommon::tWaveformInfo* info,
                              tarvixcommon::iFetchDestination* destination) override;
  // Empties the cache, also when it is disabled.
  ViStatus InitiateAcquisition(ViSession vi) override {
    invalidateMeasurements();
    cache.clear();
    return answer("InitiateAcquisition", vi);
  }
  ViStatus Abort(ViSession vi) override { return answer("Abort", vi); }
  // Reports the next of `acquisitionStatuses` (the last one repeats; 1, complete, when there is
  // none) unless an error is scripted.
  ViStatus AcquisitionStatus(ViSession vi, ViInt32* status) override;
  ViStatus SendSoftwareTriggerEdge(ViSession vi, ViInt32 which) override {
    return answer("SendSoftwareTriggerEdge", vi, which);
  }
  ViStatus reset(ViSession vi) override { return answer("reset", vi); }
  ViStatus ResetDevice(ViSession vi) override { return answer("ResetDevice", vi); }
  ViStatus self_test(ViSession vi, int16_t* result, ViChar* message) override {
    return answer("self_test", vi, result, message);
  }
  ViStatus ProbeCompensationSignalStart(ViSession vi) override {
    return answer("ProbeCompensationSignalStart", vi);
  }
  ViStatus ProbeCompensationSignalStop(ViSession vi) override {
    return answer("ProbeCompensationSignalStop", vi);
  }
  // Reads the cache for the parsed list.
  ViStatus CachedFetch(ViSession vi, ViConstString channelList, ViInt32 numSamples, ViInt32 dataType,
                       void* data, tarvixcommon::tWaveformInfo* info) override;
  ViStatus RequestPrivilege(ViSession vi, ViInt32 value) override {
    cache.setEnabled(value > 0);
    return answer("RequestPrivilege", vi, value);
  }
  // Reports `startStamp` (four words, lowest first) and `deviceStartSeconds`.
  ViStatus GetStartTimestampInformation(ViSession vi, uint32_t* fractionLow, uint32_t* fractionHigh,
                                        uint32_t* secondsLow, uint32_t* secondsHigh,
                                        ViReal64* deviceStart) override {
    *fractionLow = startStamp[0];
    *fractionHigh = startStamp[1];
    *secondsLow = startStamp[2];
    *secondsHigh = startStamp[3];
    *deviceStart = deviceStartSeconds;
    return answer("GetStartTimestampInformation", vi);
  }
  ViStatus RegisterAttributes(ViSession vi) override { return answer("RegisterAttributes", vi); }
  ViStatus ApplyInitialState(ViSession vi) override { return answer("ApplyInitialState", vi); }
  ViReal64 GetHighInputImpedance() override { return 1000000.0; }

  // Generic operations that tests script or whose arguments they check.
  ViStatus Commit(ViSession vi) override { return answer("Commit", vi); }
  ViStatus AdjustSampleClockRelativeDelay(ViSession vi, ViReal64 delay) override {
    return answer("AdjustSampleClockRelativeDelay", vi, delay);
  }
  ViStatus CalSelfCalibrate(ViSession vi, ViConstString channelList, ViInt32 option) override {
    return answer("CalSelfCalibrate", vi, channelList, option);
  }
  ViStatus ReadWaveformMeasurement(ViSession vi, ViConstString channel, ViInt32 function, ViInt32 maxTime,
                                   ViReal64* result) override {
    return answer("ReadWaveformMeasurement", vi, channel, function, maxTime, result);
  }
  ViStatus ExportSignal(ViSession vi, ViInt32 signal, ViConstString outputTerminal) override {
    return answer("ExportSignal", vi, signal, outputTerminal);
  }
  ViStatus FetchComplex(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 numSamples,
                        ViInt32 dataType, void* data, tarvixcommon::tWaveformInfo* info) override {
    return answer("FetchComplex", vi, channelList, timeout, numSamples, dataType, data, info);
  }
  ViStatus ConfigureNumberOfSamples(ViSession vi, ViConstString channelList, ViInt32 finite,
                                    ViInt64 count) override {
    return answer("ConfigureNumberOfSamples", vi, channelList, finite, count);
  }
  ViStatus ConfigureTriggerVideo(ViSession vi, ViConstString source, ViBoolean dcRestore, ViInt32 format,
                                 ViInt32 event, ViInt32 line, ViInt32 polarity, ViInt32 coupling,
                                 ViReal64 holdoff, ViReal64 delay) override {
    return answer("ConfigureTriggerVideo", vi, source, dcRestore, format, event, line, polarity, coupling,
                  holdoff, delay);
  }
  ViStatus SetAttributeViSession(ViSession vi, ViConstString channelName, ViAttr id,
                                 ViSession value) override {
    return answer("SetAttributeViSession", vi, channelName, id, value);
  }
  ViStatus GetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr id, ViInt32* value) override {
    return answer("GetAttributeViInt32", vi, channelName, id, value);
  }
  // Logged, then the generic answer unless one is scripted.
  ViStatus SetDDCFilterCoefficients(ViSession vi, uint64_t a, ViInt32 b, ViInt32 c, uint64_t d) override {
    const ViStatus scripted = answer("SetDDCFilterCoefficients", vi, a, b, c, d);
    return scripted != 0 ? scripted : cTarvixBasicImpl::SetDDCFilterCoefficients(vi, a, b, c, d);
  }
  ViStatus ResetAllAttributes(ViSession vi) override { return answer("ResetAllAttributes", vi); }
  // The session's record length when set (the call is then logged); the generic body otherwise.
  std::optional<ViInt32> recordLength;
  ViStatus ActualRecordLength(ViSession vi, ViInt32* length) override {
    if (!recordLength) return cTarvixBasicImpl::ActualRecordLength(vi, length);
    const ViStatus scripted = answer("ActualRecordLength", vi, length);
    if (scripted >= 0) *length = *recordLength;
    return scripted;
  }

 private:
  template <class... Args>
  ViStatus answer(const char* name, const Args&... args) {
    std::ostringstream out;
    out << name << '(';
    const char* separator = "";
    ((out << separator, put(out, args), separator = ","), ...);
    out << ')';
    log_.push_back(out.str());
    const auto found = answers_.find(name);
    return found != answers_.end() ? found->second : 0;
  }
  static void put(std::ostream& out, const char* text);
  static void put(std::ostream& out, double value);
  static void put(std::ostream& out, uint64_t value);
  static void put(std::ostream& out, const void* address);
  template <class T>
  static void put(std::ostream& out, const T& value) {
    if constexpr (std::is_pointer_v<T>) {
      put(out, static_cast<const void*>(value));
    } else {
      out << static_cast<int64_t>(value);
    }
  }

  std::map<std::string, ViStatus> answers_;
  std::vector<std::string> log_;
};

}  // namespace qvtest
