/*
 * Finds a channel's actual input range. It reads the channel's commit settings through the
 * vertical readers, asks the hardware for the digitized window as a half-span and a centre, and
 * scales both by the probe attenuation.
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
      vertical_(*this, settings),
      probeAttenuation_(*this, probeAttenuation),
      actualRange_(*this, actualRange) {}

ActualRangeBuilder::~ActualRangeBuilder() = default;

void ActualRangeBuilder::execute() {
  double halfSpan = 1.0;
  double centre = 0.0;
  vertical_.computeScaling(*hardware_, channel_, halfSpan, centre);
  const double attenuation = probeAttenuation_.getCoerced();
  // For example, a centre of 0.1 V, a half-span of 0.5 V and an attenuation of 10 give the
  // interval from -4 V to 6 V.
  actualRange_.setCoerced(
      Interval{centre * attenuation - halfSpan * attenuation, centre * attenuation + halfSpan * attenuation});
}

}  // namespace qvsdo
