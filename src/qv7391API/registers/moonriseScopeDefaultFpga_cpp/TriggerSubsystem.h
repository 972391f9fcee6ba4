// Trigger block: analog comparators, reference-trigger control, auto trigger, holdoffs, delay,
// secondary trigger sources, software strobes and the synchronization master flags.
#pragma once

#include <cstdint>

#include "moonriseScopeDefaultFpga_cpp_regmap/TriggerSubsystem.h"
#include "qvifw/RegisterTarget.h"

namespace moonriseScopeDefaultFpga {

// Owns a RegisterTarget and a register map built from its address. Each public call commits its
// registers immediately and throws on a bus error, so a failure mid-call leaves the registers
// written so far in place.
class TriggerSubsystem {
 public:
  using Map = TriggerSubsystem_regmap::tTriggerSubsystemWithOffset<0>;

  TriggerSubsystem(qvifw::InstructionTarget* bus, qvifw::ContextInterface* context);
  virtual ~TriggerSubsystem();
  TriggerSubsystem(const TriggerSubsystem&) = delete;
  TriggerSubsystem& operator=(const TriggerSubsystem&) = delete;

  // Level words reach the comparators through their bits 63..46 only.
  void configureAnalogTrigger(uint8_t channel, uint32_t kind, uint64_t firstLevel, uint64_t secondLevel,
                              int32_t edge, uint8_t highResolution, uint8_t autoTrigger, uint32_t longWait,
                              uint32_t shortWait);
  bool readTriggeredFlag();
  // A, B and C share one helper and differ only in register index 0, 1 or 2.
  void configureSecondaryTriggerA(uint8_t source, bool invertEdge);
  void configureSecondaryTriggerB(uint8_t source, bool invertEdge);
  void configureSecondaryTriggerC(uint8_t source, bool invertEdge);
  void writeTimingPair(uint64_t startToReference, uint64_t referenceToReference);
  // Writes the count into bits 55..0 and sets bit 56 exactly when the count is non-zero.
  void writeCountWithZeroFlag(uint64_t delay);
  uint64_t readTimestamp56();
  // Each writes one strobe bit that the map clears after a good write; the bits are not in
  // trigger-number order.
  void pulseSoftwareTrigger0();
  void pulseSoftwareTrigger1();
  void pulseSoftwareTrigger2();
  void pulseSoftwareTrigger3();
  void setSyncTriggerBit(bool startTriggerMaster);
  void setSyncTriggerValue(bool referenceTriggerMaster);

  Map& map() { return map_; }

 private:
  void configureSecondaryTrigger(uint32_t index, uint8_t source, bool invertEdge);
  void setAndWrite(uint32_t index, uint64_t mask, uint64_t bits);
  void pulse(uint64_t bit);

  // Must stay declared before map_, which is constructed from its address.
  qvifw::RegisterTarget target_;
  Map map_;
};

}  // namespace moonriseScopeDefaultFpga
