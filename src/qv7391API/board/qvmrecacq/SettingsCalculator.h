// Turns the board's acquisition parameters into the engine's settings: checks them, aligns them
// to the block's granularity, lays the records out in memory and reports the memory limits.
#pragma once

#include <cstdint>

#include "qvmrecacq/AcquisitionParameters.h"
#include "qvmrecacq/EngineRecords.h"

namespace qvmrecacq {

// Result of layoutMemory. The slot count and area words go into the settings, and maxRecords and
// maxSamplesPerRecord go into the derived parameters. numberOfRecords echoes the count laid out, 0
// for unbounded.
struct MemoryLayout {
  uint64_t numberOfRecords = 0;
  uint64_t recordSlotCount = 0;
  uint64_t recordAreaWords = 0;
  uint64_t maxRecords = 0;
  uint64_t maxSamplesPerRecord = 0;
};

// compute fills the acquisition settings; computeEngineSettings does the same and also fills the
// eviction fields of the engine settings.
class SettingsCalculatorInterface {
 public:
  virtual void compute(const AcquisitionParameters& parameters, bool validate, DerivedParameters& derived,
                       AcquisitionSettings& settings) const = 0;
  virtual void computeEngineSettings(const AcquisitionParameters& parameters, bool validate,
                                     DerivedParameters& derived, EngineSettings& settings) const = 0;
  virtual ~SettingsCalculatorInterface() = default;
};

class SettingsCalculator : public SettingsCalculatorInterface {
 public:
  // Keeps its own copy of the traits, so later trait changes need a new calculator.
  explicit SettingsCalculator(const HardwareTraits& traits) : traits_(traits) {}

  void compute(const AcquisitionParameters& parameters, bool validate, DerivedParameters& derived,
               AcquisitionSettings& settings) const override;
  void computeEngineSettings(const AcquisitionParameters& parameters, bool validate,
                             DerivedParameters& derived, EngineSettings& settings) const override;

 private:
  void validateParameters(const AcquisitionParameters& p) const;
  void checkImmediateTriggers(const AcquisitionParameters& p, uint64_t post) const;
  void validateArbitration(const AcquisitionParameters& p) const;
  MemoryLayout layoutMemory(const AcquisitionParameters& p, uint64_t records, uint64_t length,
                            bool validate) const;

  HardwareTraits traits_;
};

}  // namespace qvmrecacq
