// Coerces a channel's requested bandwidth to one of the bandwidth limits the channel offers.
#pragma once

#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace dsi {

class BandwidthBuilder : public midt::BuilderBase {
 public:
  BandwidthBuilder(midt::internal::DependencyInterface* parent,
                   midt::CoercedWriterAttributeRecruiterInterface<double>& bandwidth,
                   midt::CoercedReaderRecruiterInterface<std::vector<double>>& allowedBandwidths,
                   midt::CoercedReaderRecruiterInterface<double>& defaultBandwidth);
  ~BandwidthBuilder() override;

  // 0 asks for the default bandwidth, -1 for the largest.
  void execute() override;

 private:
  midt::AttributeCoercedWriterAccessor<double> bandwidth_;
  midt::CoercedReaderAccessor<std::vector<double>> allowedBandwidths_;
  midt::CoercedReaderAccessor<double> defaultBandwidth_;
};

}  // namespace dsi
