// A test device with a signal at each input: the session's configuration operations that auto-setup
// uses only note the settings, and FetchMeasurement answers from the signal as the configured range,
// rate and points show it. The calls are logged by name with their arguments.
#pragma once

#include <string>
#include <vector>

#include "TestDevice.h"

namespace qvtest {

class SignalDevice : public TestDevice {
 public:
  // A sine (or any periodic signal) of `amplitude` volts around `offset`; amplitude 0 is flat.
  struct Signal {
    double amplitude = 0.0;
    double offset = 0.0;
    double frequency = 0.0;
  };
  std::vector<Signal> signals;
  // Per channel index, the last range ConfigureVertical gave it.
  std::vector<double> ranges;
  double rate = 0.0;
  int32_t points = 0;
  // "Name(arguments)" of the operations below, in order.
  std::vector<std::string> calls;
  std::vector<std::string> callsNamed(const std::string& name) const;
  // Sets up a session of `count` channels with this device's tables (ranges 0.2, 1, 5, 10 V high
  // impedance, 0.1 and 1 V others; thresholds 0.05; rates 1e3..1e9; lengths 100..1e6).
  void useTables(bool otherImpedance = true);

  ViStatus ConfigureVertical(ViSession vi, ViConstString channelList, ViReal64 range, ViReal64 offset,
                             ViInt32 coupling, ViReal64 probeAttenuation, ViBoolean enabled) override;
  ViStatus ConfigureHorizontalRate(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                   ViReal64 refPosition) override;
  ViStatus ConfigureHorizontalTiming(ViSession vi, ViReal64 minSampleRate, ViInt32 minNumPts,
                                     ViReal64 refPosition, ViInt32 numRecords,
                                     ViBoolean enforceRealTime) override;
  ViStatus ConfigureAcquisition(ViSession vi, ViInt32 type) override;
  ViStatus ConfigureClock(ViSession vi, ViConstString in, ViConstString out, ViConstString sync,
                          ViBoolean unread) override;
  ViStatus ConfigureTriggerImmediate(ViSession vi) override;
  ViStatus ConfigureTriggerSource(ViSession vi, ViConstString source, ViInt32 type, ViReal64 delay,
                                  ViReal64 holdoff) override;
  ViStatus ConfigureEdgeTrigger(ViSession vi, ViReal64 level, ViInt32 coupling, ViInt32 slope) override;
  ViStatus ClearWaveformProcessing(ViSession vi, ViConstString channelList) override;
  ViStatus ClearWaveformMeasurementStats(ViSession vi, ViConstString channelList, ViInt32 which) override;
  // Ids 6 and 7 give the signal's extremes clipped to half the range either side of 0; 1008 and 1009
  // the frequency and amplitude when a record holds at least one period below the Nyquist rate, else 0.
  ViStatus FetchMeasurement(ViSession vi, ViConstString channelList, ViReal64 timeout, ViInt32 function,
                            ViReal64* results) override;
  // Logged; the input impedance goes back to 1e6 in the engine.
  ViStatus ResetAttribute(ViSession vi, ViConstString channelName, ViAttr id) override;
  ViStatus SetAttributeViReal64(ViSession vi, ViConstString channelName, ViAttr id, ViReal64 value) override;
  // Restarts the points done.
  ViStatus InitiateAcquisition(ViSession vi) override;
  ViStatus CompleteAcquisition(ViSession vi) override;

  // What AcquisitionStatus reports once ConfigureHorizontalTiming ran (the timing search): a status,
  // or an error when not 0. Before that, the scripted statuses of TestDevice.
  ViInt32 timedStatus = 1;
  ViStatus timedStatusError = 0;
  // From this ConfigureHorizontalTiming call on (1 is the first), acquisitions stall: status 0, no points.
  int stallFromTiming = 0;
  ViStatus AcquisitionStatus(ViSession vi, ViInt32* status) override;

  // Statuses that operations of this device answer with, by name.
  std::vector<std::pair<std::string, ViStatus>> failures;

 private:
  ViStatus note(const std::string& call);
  int channelIndex(ViConstString name) const;
  bool timing_ = false;
  int timings_ = 0;
  std::vector<IviRangeTableEntry> tableStore_[6];
  IviRangeTable tables_[6] = {};
};

}  // namespace qvtest
