// Asks the board which voltage window a channel actually digitizes for its commit settings, and
// gives it at the probe tip.
#pragma once

#include <cstdint>

#include "hardware/HardwareInterface.h"
#include "midt/Accessors.h"
#include "midt/BuilderBase.h"
#include "qvsdo/CommitSettingsNodeGroup.h"
#include "qvsdo/builders/ChannelVerticalReaders.h"

namespace qvsdo {

class ActualRangeBuilder : public midt::BuilderBase {
 public:
  // The hardware and the settings group are not owned and must outlive the builder.
  ActualRangeBuilder(midt::internal::DependencyInterface* parent, uint32_t channel,
                     HardwareInterface& hardware, ChannelCommitNodeGroup& settings,
                     midt::CoercedReaderRecruiterInterface<double>& probeAttenuation,
                     midt::CoercedWriterRecruiterInterface<Interval>& actualRange);
  ~ActualRangeBuilder() override;

  void execute() override;

 private:
  uint32_t channel_;
  HardwareInterface* hardware_;
  ChannelVerticalReaders vertical_;
  midt::CoercedReaderAccessor<double> probeAttenuation_;
  midt::CoercedWriterAccessor<Interval> actualRange_;
};

}  // namespace qvsdo
