// The board's ADS54J40 converter: its bring-up after every sample-clock change, the channels'
// core offsets and two small register sequences. Every operation leaves the converter selected.
#pragma once

#include <cstdint>
#include <memory>

#include "moonriseRegMaps/ADS54J40.h"
#include "qvmoonriseconfig/ADS54J40/ADS54J40MemoryAccessor.h"

namespace qvifw {
class ContextInterface;
class InstructionTarget;
}  // namespace qvifw
namespace hsaiGroupB {
struct AdcCoreOffsets;
}

namespace qvmoonriseconfig {

class CPLDPrimitive;

class ADCPrimitive {
 public:
  ADCPrimitive(qvifw::InstructionTarget& bus, const qvifw::ContextInterface& lowLevelContext,
               CPLDPrimitive& cpld);
  ADCPrimitive(const ADCPrimitive&) = delete;
  ADCPrimitive& operator=(const ADCPrimitive&) = delete;
  ~ADCPrimitive();

  // Resets the converter and programs it on a fresh map; a failure before the map is complete
  // keeps the previous one.
  void initialize();
  void completeInitialization();
  void writeCoreOffsets(const hsaiGroupB::AdcCoreOffsets& offsets, uint32_t channel);
  void sequenceRegister68();

 private:
  using Map = moonriseRegMaps::tADS54J40WithOffset<0>;

  ADS54J40MemoryAccessor accessor_;
  std::unique_ptr<Map> map_;
  CPLDPrimitive& cpld_;
};

}  // namespace qvmoonriseconfig
