// Checks a channel's vertical offset against the largest offset of the chosen range and hands it
// to the channel commit at the input.
#pragma once

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace dsi {

class VerticalOffsetBuilder : public midt::BuilderBase {
 public:
  // The attenuation comes before the maximum offset here, the reverse of the member order.
  VerticalOffsetBuilder(midt::internal::DependencyInterface* parent,
                        midt::DesiredReaderAttributeRecruiterInterface<double>& verticalOffset,
                        midt::CoercedReaderRecruiterInterface<double>& probeAttenuation,
                        midt::CoercedReaderRecruiterInterface<double>& maximumOffset,
                        midt::CoercedWriterRecruiterInterface<double>& offsetSetting);
  ~VerticalOffsetBuilder() override;

  void execute() override;

 private:
  midt::AttributeDesiredReaderAccessor<double> verticalOffset_;
  midt::CoercedReaderAccessor<double> maximumOffset_;
  midt::CoercedReaderAccessor<double> probeAttenuation_;
  midt::CoercedWriterAccessor<double> offsetSetting_;
};

}  // namespace dsi
