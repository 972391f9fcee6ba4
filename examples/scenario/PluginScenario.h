// The demo's second part: a simulated digitizer driven through the class-driver stand-in, as an
// outside framework drives the plug-in. The program prints the report; the integration test checks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/WaveformInfo.h"
#include "scenario/EndToEndScenario.h"
#include "scenario/SessionApiScenario.h"

namespace classdriver {
class ClassDriver;
}

namespace qvdemo {

struct PluginWaveform {
  std::vector<double> samples;  // the whole record
  tarvixcommon::tWaveformInfo info{};
};

// One measurement of one channel, by the measurement's function number.
struct PluginMeasurement {
  int channel = 0;
  int32_t function = 0;
  const char* name = "";
  const char* unit = "";
  double value = 0.0;
};

struct PluginReport {
  std::vector<CallResult> calls;  // the calls of the good steps; an error's json holds its elaboration
  double range = 0.0;             // coerced, channel 0
  double sampleRate = 0.0;
  int32_t recordLength = 0;
  int32_t acquisitionStatus = -1;
  std::vector<PluginWaveform> waveforms;  // channels 0 and 1 when the fetch passed
  std::vector<PluginMeasurement> measurements;
  // The refused setting, in English and then in German (UTF-8).
  int32_t badSettingCode = 0;
  std::string englishElaboration;
  int32_t germanCode = 0;
  std::string germanElaboration;
  int32_t closeCode = 0;
  // The end-to-end steps on the same session, between the ones above.
  EndToEndReport endToEnd;
};

inline constexpr const char* kPluginOptions = "Simulate=1,RangeCheck=1,Cache=1,DriverSetup=Noise:0";
inline constexpr double kPluginRange = 1.0;
inline constexpr double kPluginSampleRate = 1e9;
inline constexpr int32_t kPluginRecordLength = 1000;
inline constexpr const char* kPluginBadChannels = "0,5";
inline constexpr int32_t kRefusedChannelList =
    static_cast<int32_t>(0xBFFA0020);  // a channel not on the device

struct PluginSetUp {
  bool initialized = false;  // the plug-in bound and initialized
  bool acquired = false;     // every step passed, the acquisition finished
};

// The scenario's first steps on `driver`: opens the engine session, binds and initializes the
// plug-in, configures records of `recordLength` samples and acquires. The benchmarks start here.
PluginSetUp openConfigureAcquire(classdriver::ClassDriver& driver, PluginReport& report, int32_t recordLength);

// Opens the engine session, binds and initializes the plug-in, configures, acquires, fetches,
// measures, runs the end-to-end steps, asks for a bad channel list in two languages and closes.
PluginReport runPlugin();

}  // namespace qvdemo
