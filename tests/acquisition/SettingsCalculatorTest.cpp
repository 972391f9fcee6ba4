// The settings calculator's layouts, alignment and rules.
#include <gtest/gtest.h>

#include "RaisedError.h"
#include "errors/Json.h"
#include "qvmrecacq/SettingsCalculator.h"

namespace {

using qvmrecacq::AcquisitionParameters;
using qvmrecacq::AcquisitionSettings;
using qvmrecacq::DerivedParameters;

// L = 512 memory words of k = 32 samples, granularity 4.
qvmrecacq::SettingsCalculator calculator() {
  // A memory of 4096 with a word size of 64, 2 units per time, and granularity 4 from
  // memoryTrait24.
  qvmrecacq::HardwareTraits t;
  t.memorySize = 4096;
  t.memoryWordSize = 64;
  t.memoryUnitsPerTime = 2;
  t.memoryTrait23 = 2;
  t.memoryTrait26 = 1;
  t.memoryTrait24 = 4;
  return qvmrecacq::SettingsCalculator(t);
}

// Finite samples and records with all four arbitration times at 100, so only the counts vary
// between cases.
AcquisitionParameters finite(uint64_t records, uint64_t samples, uint64_t pretrigger = 0) {
  AcquisitionParameters p;
  p.numberOfRecords = records;
  p.numberOfSamples = samples;
  p.pretriggerSamples = pretrigger;
  p.finiteSamples = p.finiteRecords = 1;
  p.readGrantTime = p.writeGrantTime = p.readEvictionTime = p.writeEvictionTime = 100;
  return p;
}

// Each case gives the slot count, the words per record area, and the derived record and sample
// limits.
TEST(SettingsCalculator, LaysRecordsOutInMemory) {
  struct Case {
    const char* name;
    AcquisitionParameters p;
    bool validate;
    uint64_t slots, words, maxRecords, maxSamples;
  };
  AcquisitionParameters mustFit = finite(100, 100);
  mustFit.recordsMustFit = 1;
  AcquisitionParameters endless = finite(1, 100);
  endless.finiteRecords = 0;
  // For 100 samples, 73 slots of 7 words take 511 of the 512 memory words, which is why 73 is the
  // record limit. With validate false, impossible requests are laid out without any error.
  const Case cases[] = {
      {"ten records", finite(10, 100), true, 10, 51, 73, 1528},
      {"more records than fit share a ring", finite(100, 100), true, 73, 7, 73, 56},
      {"all must fit, unchecked", mustFit, false, 100, 7, 73, 56},
      {"one record larger than memory", finite(1, 100000), true, 1, 512, 0, 16280},
      {"infinite records", endless, true, 73, 7, 73, 16280},
      {"unchecked zero records", finite(0, 100), false, 0, 512, 73, 0},
      {"unchecked records beyond the memory words", finite(600, 100), false, 73, 7, 73, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DerivedParameters derived;
    AcquisitionSettings settings;
    calculator().compute(c.p, c.validate, derived, settings);
    EXPECT_EQ(settings.recordSlotCount, c.slots);
    EXPECT_EQ(settings.recordAreaWords, c.words);
    EXPECT_EQ(derived.maxRecords, c.maxRecords);
    EXPECT_EQ(derived.maxSamplesPerRecord, c.maxSamples);
  }
}

// An asked pretrigger of 1 is aligned up to 4 in the derived values. The settings keep the asked 1
// and 99 posttrigger samples (100 - 1).
TEST(SettingsCalculator, AlignsDerivedValuesAndKeepsTheAskedOnes) {
  DerivedParameters derived;
  AcquisitionSettings settings;
  calculator().compute(finite(10, 100, 1), true, derived, settings);
  EXPECT_EQ(derived.pretriggerSamples, 4u);
  EXPECT_EQ(derived.numberOfSamples, 104u);
  EXPECT_EQ(settings.pretriggerSamples, 1u);
  EXPECT_EQ(settings.posttriggerSamples, 99u);
  EXPECT_EQ(settings.posttriggerResidue, 6u);

  // Unchecked, a pretrigger beyond the record gives no posttrigger samples instead of a wrap.
  calculator().compute(finite(1, 10, 20), false, derived, settings);
  EXPECT_EQ(settings.posttriggerSamples, 0u);
}

// Each case fails on its first broken rule. Cases with code 0 must pass.
TEST(SettingsCalculator, RulesRefuseInTheirOrder) {
  struct Case {
    const char* name;
    AcquisitionParameters p;
    int32_t code;
    int32_t line;
  };
  AcquisitionParameters mustFit = finite(100, 100);
  mustFit.recordsMustFit = 1;
  AcquisitionParameters bothInfinite = finite(1, 100);
  bothInfinite.finiteSamples = bothInfinite.finiteRecords = 0;
  AcquisitionParameters bothInfiniteTwo = bothInfinite;
  bothInfiniteTwo.numberOfRecords = 2;
  AcquisitionParameters noSamplesNoRecords = finite(0, 0);
  // 13 samples with a pretrigger of 10 leave 3 posttrigger samples, one too few for the immediate
  // advance trigger. 14 samples leave 4, which passes.
  AcquisitionParameters advance = finite(1, 13, 10);
  advance.immediateAdvanceTrigger = 1;
  AcquisitionParameters advanceOk = finite(1, 14, 10);
  advanceOk.immediateAdvanceTrigger = 1;
  AcquisitionParameters eviction = finite(1, 100);
  eviction.evictionMode = 1;
  // In eviction mode a read grant time of 70000 is ignored, but a read eviction time of 65536 is
  // checked.
  eviction.readGrantTime = 70000;
  AcquisitionParameters evictionTooLong = eviction;
  evictionTooLong.readEvictionTime = 65536;
  const Case cases[] = {
      {"pretrigger equal to the length", finite(1, 100, 100), static_cast<int32_t>(0xBFFA8105), 155},
      {"one less passes", finite(1, 100, 99), 0, 0},
      {"zero records first", noSamplesNoRecords, static_cast<int32_t>(0xBFFA8102), 143},
      {"both infinite", bothInfinite, static_cast<int32_t>(0xBFFA8100), 180},
      {"both infinite, two records", bothInfiniteTwo, static_cast<int32_t>(0xBFFA8107), 175},
      {"all must fit", mustFit, static_cast<int32_t>(0xBFFA8128), 409},
      {"two records larger than memory", finite(2, 100000), static_cast<int32_t>(0xBFFA8108), 384},
      {"advance trigger, 3 posttrigger samples", advance, static_cast<int32_t>(0xBFFA8123), 213},
      {"advance trigger, 4 posttrigger samples", advanceOk, 0, 0},
      {"eviction ignores grants", eviction, 0, 0},
      {"eviction time too long", evictionTooLong, static_cast<int32_t>(0xBFFA9126), 228},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DerivedParameters derived;
    // Seeded with 12345 to prove a refused compute leaves its outputs untouched.
    derived.maxRecords = 12345;
    AcquisitionSettings settings;
    const auto e = qvtest::raised([&] { calculator().compute(c.p, true, derived, settings); });
    EXPECT_EQ(e.code, c.code);
    if (!e.thrown) continue;
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.file, "qvmrecacq/SettingsCalculator");
    EXPECT_EQ(derived.maxRecords, 12345u);  // nothing written
  }
}

// The error data must name the parameter before the limit kind, and it must include the 65535
// limit.
TEST(SettingsCalculator, ArbitrationFailureNamesTheParameterAndItsLimit) {
  AcquisitionParameters p = finite(1, 100);
  p.evictionMode = 1;
  p.readEvictionTime = 65536;
  DerivedParameters derived;
  AcquisitionSettings settings;
  const auto e = qvtest::raised([&] { calculator().compute(p, true, derived, settings); });
  EXPECT_EQ(e.constant, "qvmxl::kErrorInvalidAttributeValue");
  EXPECT_NE(e.orderedData.find("\"kUsageTypeParameterName\""), std::string::npos) << e.orderedData;
  EXPECT_NE(e.orderedData.find("Memory Read Eviction Time (Clocks)"), std::string::npos);
  EXPECT_LT(e.orderedData.find("Memory Read Eviction Time (Clocks)"),
            e.orderedData.find("\"kUsageTypeValMustBeLessThanOrEqualTo\""));
  EXPECT_NE(e.orderedData.find("65535"), std::string::npos);
}

// Eviction mode and both eviction times pass straight through into the engine settings, with one
// record slot for one record.
TEST(SettingsCalculator, EngineSettingsCarryTheArbitration) {
  AcquisitionParameters p = finite(1, 100);
  p.evictionMode = 1;
  p.readEvictionTime = 7;
  p.writeEvictionTime = 9;
  DerivedParameters derived;
  qvmrecacq::EngineSettings settings;
  calculator().computeEngineSettings(p, true, derived, settings);
  EXPECT_EQ(settings.evictionMode, 1);
  EXPECT_EQ(settings.readEvictionTime, 7u);
  EXPECT_EQ(settings.writeEvictionTime, 9u);
  EXPECT_EQ(settings.recordSlotCount, 1u);
}

}  // namespace
