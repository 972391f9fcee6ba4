// Coerces a channel's vertical range to the smallest allowed range that holds it, at the probe tip.
#pragma once

#include <vector>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace dsi {

class VerticalRangeBuilder : public midt::BuilderBase {
 public:
  VerticalRangeBuilder(midt::internal::DependencyInterface* parent,
                       midt::CoercedWriterAttributeRecruiterInterface<double>& verticalRange,
                       midt::CoercedReaderRecruiterInterface<std::vector<double>>& allowedRanges,
                       midt::CoercedReaderRecruiterInterface<double>& probeAttenuation,
                       midt::CoercedWriterRecruiterInterface<double>& rangeSetting);
  ~VerticalRangeBuilder() override;

  void execute() override;

 private:
  midt::AttributeCoercedWriterAccessor<double> verticalRange_;
  midt::CoercedReaderAccessor<std::vector<double>> allowedRanges_;
  midt::CoercedReaderAccessor<double> probeAttenuation_;
  midt::CoercedWriterAccessor<double> rangeSetting_;
};

}  // namespace dsi
