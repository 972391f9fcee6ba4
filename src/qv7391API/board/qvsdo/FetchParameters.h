// The fetch values that the fetch pass resolves and the session's fetch reads.
#pragma once

#include <cstdint>
#include <vector>

#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

// volts = code x gain + offset
struct ScalingCoefficients {
  double gain = 0.0;
  double offset = 0.0;
};

struct FetchParameters {
  uint64_t numberOfSamples = 0;
  uint64_t firstRecord = 0;
  uint64_t numberOfRecords = 0;
  int64_t offset = 0;
  ChannelSet channelSet;
  FetchDataType dataType{};
  FetchRelativeTo relativeTo{};
  uint32_t numberOfChannels = 0;
  double decimatedSampleRate = 0.0;
  double timestampClockFrequency = 0.0;
  double residualDelay = 0.0;
  // The trigger delay the board was committed with (whole FPGA clocks and the residual), seconds:
  // the simulated board moves its records by it.
  double triggerDelay = 0.0;
  int32_t transferTimeout = 0;
  std::vector<ScalingCoefficients> channelScaling;  // one entry per channel, in index order
};

// Clears the channel set and gives every channel a zero gain and offset.
void initFetchParameters(FetchParameters& parameters, uint32_t channelCount);

class FetchVerifyInterface {
 public:
  virtual void fetchVerify(FetchParameters& parameters) = 0;
  virtual ~FetchVerifyInterface() = default;
};

}  // namespace qvsdo
