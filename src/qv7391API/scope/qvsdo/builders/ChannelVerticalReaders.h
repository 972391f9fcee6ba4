// The seven settings of a channel's vertical setup, read for a builder that hands them to the board.
#pragma once

#include <cstdint>

#include "midt/Accessors.h"
#include "qvsdo/ScopeValueTypes.h"

namespace qvsdo {

class HardwareInterface;
class ChannelCommitNodeGroup;

class ChannelVerticalReaders {
 public:
  ChannelVerticalReaders(midt::DependencyEnabledInterface& owner, ChannelCommitNodeGroup& settings);

  void commit(HardwareInterface& hardware, uint32_t channel) const;
  void computeScaling(HardwareInterface& hardware, uint32_t channel, double& halfSpan, double& centre) const;

 private:
  midt::CoercedReaderAccessor<double> impedance_;
  midt::CoercedReaderAccessor<double> range_;
  midt::CoercedReaderAccessor<double> offset_;
  midt::CoercedReaderAccessor<double> bandwidth_;
  midt::CoercedReaderAccessor<VerticalCoupling> coupling_;
  midt::CoercedReaderAccessor<bool> digitalCorrectionEnabled_;
  midt::CoercedReaderAccessor<double> digitalRangeAdjust_;
};

}  // namespace qvsdo
