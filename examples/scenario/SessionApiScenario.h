// The demo's first part: a simulated device driven through the device-support library's C
// functions, as a caller of libqv7391API does. The program prints the report; the integration
// test checks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvdemo {

// One exported call: its name, the code it returned and the error description it left.
struct CallResult {
  std::string call;
  int32_t code = 0;
  std::string json;
};

// The first call that returned an error, or null.
const CallResult* firstError(const std::vector<CallResult>& calls);

// What one fetched channel holds.
struct ChannelFigures {
  int32_t samplesWritten = 0;
  double sampleInterval = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
  double mean = 0.0;
};

struct SessionApiReport {
  std::vector<CallResult> calls;
  // Coerced values read back after the commit.
  double range = 0.0;
  double offset = 0.0;
  double triggerLevel = 0.0;
  double sampleRate = 0.0;
  int64_t recordLength = 0;
  double noiseLevel = 0.0;
  std::vector<ChannelFigures> channels;  // empty when a call before the fetch failed
};

// The settings the scenario asks for.
inline constexpr double kSessionRange = 2.5;
inline constexpr double kSessionOffset = 0.25;
inline constexpr int64_t kSessionRecordLength = 2000;
inline constexpr double kSessionSampleRate = 1e7;
inline constexpr double kSessionTriggerLevel = 0.5;

// Opens a simulated session, sets both channels, the timing and an edge trigger, commits,
// initiates, fetches one record of each channel as scaled doubles and closes.
SessionApiReport runSessionApi();

}  // namespace qvdemo
