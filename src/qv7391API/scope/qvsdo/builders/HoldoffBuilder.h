// Turns a holdoff time into a whole number of sample clocks, a multiple of the clock granularity,
// and coerces the holdoff to the time that count gives.
#pragma once

#include <cstdint>

#include "midt/Accessors.h"
#include "midt/BuilderBase.h"

namespace qvsdo {

// T holds the count; N is its width in bits, so the longest holdoff is 2^N clocks.
template <class T, int N>
class HoldoffBuilder : public midt::BuilderBase {
 public:
  HoldoffBuilder(midt::internal::DependencyInterface* parent,
                 midt::CoercedReaderRecruiterInterface<double>& minimum,
                 midt::CoercedReaderRecruiterInterface<double>& sampleClockRate,
                 midt::CoercedReaderRecruiterInterface<int32_t>& granularity,
                 midt::CoercedWriterAttributeRecruiterInterface<double>& holdoff,
                 midt::CoercedWriterRecruiterInterface<T>& count);
  ~HoldoffBuilder() override;

  void execute() override;

 private:
  midt::CoercedReaderAccessor<double> sampleClockRate_;
  midt::CoercedReaderAccessor<double> minimum_;
  midt::CoercedReaderAccessor<int32_t> granularity_;
  midt::AttributeCoercedWriterAccessor<double> holdoff_;
  midt::CoercedWriterAccessor<T> count_;
};

extern template class HoldoffBuilder<uint64_t, 64>;

}  // namespace qvsdo
