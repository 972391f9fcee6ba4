// The sample sink of one channel group of a fetch: the board tells it the group's buffers before
// the transfer and asks it afterwards how much it converted.
#pragma once

#include <cstdint>

#include "qvmrecacq/DataConsumerStrategyInterface.h"

namespace qvsdo {

class DataConsumerInterface : public qvmrecacq::DataConsumerStrategyInterface {
 public:
  // One buffer per channel of the group, ascending channel order, each with room for
  // `samplesWanted` samples of the consumer's destination type. Resets the counts.
  virtual void setDestination(void* const* buffers, uint64_t bufferCount, uint64_t samplesWanted) = 0;
  // Channels converted by the last chunk and samples written per channel since setDestination.
  virtual void getConsumedCounts(uint64_t& channels, uint64_t& samples) const = 0;
};

}  // namespace qvsdo
