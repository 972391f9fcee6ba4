/*
 * Computes one channel's actual input range. Each accessor is bound to this builder and to one
 * channel setting or recruiter. execute reads the coerced values of seven channel settings and
 * asks the hardware for the channel's half span and centre. It then scales both by the probe
 * attenuation and writes the interval.
 */
#include "qvsdo/builders/ActualRangeBuilder.h"

namespace qvsdo {

ActualRangeBuilder::ActualRangeBuilder(midt::internal::DependencyInterface* parent, uint32_t channel,
                                       HardwareInterface& hardware, ChannelCommitNodeGroup& settings,
                                       midt::CoercedReaderRecruiterInterface<double>& probeAttenuation,
                                       midt::CoercedWriterRecruiterInterface<Interval>& actualRange)
    : BuilderBase(parent, "ActualRangeBuilder"),
      channel_(channel),
      hardware_(&hardware),
      impedance_(*this, settings.impedanceSetting),
      range_(*this, settings.verticalRangeSetting),
      offset_(*this, settings.verticalOffsetSetting),
      bandwidth_(*this, settings.bandwidthSetting),
      coupling_(*this, settings.couplingSetting),
      digitalCorrectionEnabled_(*this, settings.digitalCorrectionEnabled),
      digitalRangeAdjust_(*this, settings.digitalRangeAdjust),
      probeAttenuation_(*this, probeAttenuation),
      actualRange_(*this, actualRange) {}

ActualRangeBuilder::~ActualRangeBuilder() = default;

void ActualRangeBuilder::execute() {
  double halfSpan = 1.0;
  double centre = 0.0;
  // The hardware writes the half span and centre for this channel from the impedance, range,
  // offset, bandwidth, coupling and digital-correction settings.
  hardware_->computeChannelScaling(channel_, impedance_.getCoerced(), range_.getCoerced(),
                                   offset_.getCoerced(), bandwidth_.getCoerced(), coupling_.getCoerced(),
                                   digitalCorrectionEnabled_.getCoerced(), digitalRangeAdjust_.getCoerced(),
                                   halfSpan, centre);
  // Both ends are scaled by the attenuation: half span 0.5, centre 0.1 and attenuation 10 give [1
  // - 5, 1 + 5] = [-4, 6].
  const double attenuation = probeAttenuation_.getCoerced();
  actualRange_.setCoerced(
      Interval{centre * attenuation - halfSpan * attenuation, centre * attenuation + halfSpan * attenuation});
}

}  // namespace qvsdo
