// The 7391's expert: the scope expert's graph completed with this device's ranges, bandwidths,
// clock terminals and fixed delays, and its own per-channel high-pass filter and interleaving
// correction settings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expert/ScopeExpert.h"
#include "midt/Accessors.h"
#include "midt/ValueNodes.h"

namespace qv7391API {

class MoonriseHardwareInterface;

class HighPassFilterNodeGroup {
 public:
  explicit HighPassFilterNodeGroup(uint32_t channelCount);
  HighPassFilterNodeGroup(const HighPassFilterNodeGroup&) = delete;
  HighPassFilterNodeGroup& operator=(const HighPassFilterNodeGroup&) = delete;
  ~HighPassFilterNodeGroup();

  std::vector<std::unique_ptr<midt::IntermediateNode<double>>> frequencies;  // hertz, per channel
  midt::IntermediateNode<midt::types::DoubleVector> allowedFrequencies;
};

// Impedances are compared with the relative tolerance; any other impedance than 50 or 1e6 ohms
// writes nothing.
void maximumOffsetForImpedance(midt::CoercedReaderAccessor<double>& range,
                               midt::CoercedReaderAccessor<double>& impedance,
                               midt::CoercedWriterAccessor<double>& maximumOffset);
void allowedRangesForImpedance(midt::CoercedReaderAccessor<double>& impedance,
                               midt::CoercedWriterAccessor<midt::types::DoubleVector>& ranges);
void allowedBandwidthsForImpedance(midt::CoercedReaderAccessor<double>& impedance,
                                   midt::CoercedWriterAccessor<midt::types::DoubleVector>& bandwidths);
void defaultBandwidthForImpedance(midt::CoercedReaderAccessor<double>& impedance,
                                  midt::CoercedWriterAccessor<double>& bandwidth);
void writeZeroValue(midt::CoercedWriterAccessor<double>& output);
// The reference clock can be exported only while it comes from the PXI backplane.
void allowedClockTerminalsForSource(
    midt::CoercedReaderAccessor<qvsdo::ClockingTerminal>& source,
    midt::CoercedWriterAccessor<midt::types::ClockingTerminalVector>& allowed);

class MoonriseExpert : public qvsdo::ScopeExpert {
 public:
  // The hardware and routing session belong to the session and outlive the expert.
  MoonriseExpert(qvsdo::ScopeSessionAttributes& attributes, MoonriseHardwareInterface& hardware,
                 rocout::RoCoSessionInterface* routing, const std::string& routingDeviceName,
                 int32_t frameworkSession);
  ~MoonriseExpert() override;

  HighPassFilterNodeGroup& highPassFilter() { return highPassFilter_; }

 private:
  void addChannelRules(uint32_t channel);
  void addDeviceConstants();
  // The builders reach this class's vertices, which go before the base's roots do.
  void deleteBuilders();

  HighPassFilterNodeGroup highPassFilter_;
  MoonriseHardwareInterface* moonriseHardware_;
};

}  // namespace qv7391API
