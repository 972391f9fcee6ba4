/*
 * Implements the family's validators and lookups over the public tables that a model fills in
 * initialize. Each validator compares its argument with those tables and either returns it (or a
 * default) or calls qverr_raise with a code, the constant's name and a JSON elaboration listing
 * what is allowed. The anonymous-namespace helpers share that work: within and approximatelyEqual
 * do the comparisons, keyed turns a missing map entry into an invalid-value error, and
 * validateRate and validateFromList write the refusal text. Scans over std::map tables run in key
 * order, so they depend on the stored volts or hertz rising with the key.
 */
#include "qvHsaiDevCaps/GroupB/GroupBDevCaps.h"

#include <cmath>
#include <string>

#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiDevCaps/GroupB/DevCapsNames.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"

// The constant's name travels with its code into the error description.
#define DEVCAPS_ERROR(name) hsaiDevCapsErrors::name, "hsaiDevCapsErrors::" #name
#define CONFIG_ERROR(name) hsaiConfigErrors::name, "hsaiConfigErrors::" #name

namespace hsaiGroupB {

namespace {

constexpr const char* kFile = "qvHsaiDevCaps/GroupB/GroupBDevCaps";
// An absolute tolerance in the units being compared, volts or hertz, so 1.0 and 1.000000005 count
// as equal while 1.0 and 1.00000002 do not.
constexpr double kTolerance = 1e-8;

bool approximatelyEqual(double a, double b) {
  // Two infinities match only when they have the same sign. One infinity against a finite value
  // gives an infinite difference and fails the tolerance, and any NaN compares unequal.
  if (std::isinf(a) && std::isinf(b)) return a == b;
  return std::fabs(a - b) <= kTolerance;
}

// Both ends included; a NaN is never within.
bool within(double x, double low, double high) { return x >= low && x <= high; }

// Declared [[noreturn]], so a validator can end in a fail call with no return statement. Detail is
// a lambda that writes the message into the error's JSON cursor.
template <class Detail>
[[noreturn]] void fail(int32_t code, const char* constant, int32_t line, Detail detail) {
  qverr_raise(code, constant, kFile, line, detail);
}

[[noreturn]] void failInvalidValue(int32_t line) {
  fail(CONFIG_ERROR(kErrorInvalidValue), line, [](qverr_JsonCursor& c) { c.addElaborationText(""); });
}

// A missing key raises the invalid-value error with an empty elaboration instead of yielding a
// default value.
template <class Value>
Value keyed(const std::map<int32_t, Value>& table, int32_t key) {
  const auto found = table.find(key);
  if (found == table.end()) failInvalidValue(18);
  return found->second;
}

// A rate that must lie within [minimum, maximum].
double validateRate(double rate, double minimum, double maximum, int32_t code, const char* constant,
                    int32_t line, const char* heading) {
  if (within(rate, minimum, maximum)) return rate;
  fail(code, constant, line, [&](qverr_JsonCursor& c) {
    c.addElaborationText(heading).addElaborationNumber(minimum).addElaborationText("Hz and ");
    c.addElaborationNumber(maximum).addElaborationText("Hz.");
  });
}

// Refusals name every allowed value, so the user sees the choices.
int32_t validateFromList(const std::vector<int32_t>& list, int32_t value, const char* (*name)(int32_t),
                         int32_t code, const char* constant, int32_t line, const char* heading) {
  for (int32_t allowed : list) {
    if (allowed == value) return allowed;
  }
  // This runs only on refusal. Each allowed value's display name is followed by ", ", so couplings
  // {1, 2} produce "DC, AC, ".
  std::string names;
  for (int32_t allowed : list) names.append(name(allowed)).append(", ");
  fail(code, constant, line,
       [&](qverr_JsonCursor& c) { c.addElaborationText(heading).addElaborationText(names); });
}

// Impedance 1 is 50 ohm and 2 is 1M ohm, as in impedanceName. Any other value gets a static empty
// map, so keyed lookups on it raise invalid value and scans over it find nothing.
const std::map<int32_t, double>& bandwidthTable(const GroupBDevCaps& caps, int32_t impedance) {
  static const std::map<int32_t, double> none;
  if (impedance == 1) return caps.bandwidths50Ohm;
  if (impedance == 2) return caps.bandwidths1MOhm;
  return none;
}

}  // namespace

// Declared pure in the header, but it still needs this body because every derived destructor calls
// it.
GroupBDevCaps::~GroupBDevCaps() = default;

// Only the upper bound for the impedance is checked, and it is inclusive: with a maximum of 300e6,
// a request of 300e6 passes and 301e6 is refused.
double GroupBDevCaps::validateBandwidth(double bandwidth, int32_t impedance) const {
  double maximum = 0.0;
  if (impedance == 1) {
    maximum = maximumBandwidth50Ohm;
  } else if (impedance == 2) {
    maximum = maximumBandwidth1MOhm;
  } else {
    fail(CONFIG_ERROR(kErrorInvalidValue), 231,
         [](qverr_JsonCursor& c) { c.addElaborationText("invalid impedance"); });
  }
  // Only a request above the filterless bandwidth is refused; the bandwidth lookup refuses the rest.
  if (bandwidth > maximum) {
    fail(DEVCAPS_ERROR(kErrorInvalidBandwidthType), 235, [&](qverr_JsonCursor& c) {
      c.addElaborationText("Minimum bandwidth must be less than ").addElaborationNumber(maximum);
    });
  }
  return bandwidth;
}

// Channels are zero-based: with four channels, 0 to 3 pass, and 4 is refused with a message naming
// 0 and 3.
uint32_t GroupBDevCaps::validateChannel(uint32_t channel) const {
  const uint32_t count = static_cast<uint32_t>(numberOfChannels);
  if (channel < count) return channel;
  fail(DEVCAPS_ERROR(kErrorInvalidChannel), 265, [&](qverr_JsonCursor& c) {
    c.addElaborationText("Channel number must be between ")
        .addElaborationNumber(0)
        .addElaborationText(" and ");
    c.addElaborationUInt(count - 1);
  });
}

// Zero returns defaultImpedance without checking it against the list. Any other value must appear
// in validImpedances, and validateCoupling follows the same scheme.
int32_t GroupBDevCaps::validateImpedance(int32_t impedance) const {
  if (impedance == 0) return defaultImpedance;
  return validateFromList(validImpedances, impedance, &impedanceName, DEVCAPS_ERROR(kErrorInvalidImpedance),
                          284, "Valid Impedances: ");
}

int32_t GroupBDevCaps::validateCoupling(int32_t coupling) const {
  if (coupling == 0) return defaultCoupling;
  return validateFromList(validCouplings, coupling, &couplingName, DEVCAPS_ERROR(kErrorInvalidCouplingType),
                          301, "Valid Couplings: ");
}

double GroupBDevCaps::validateRangeAdjust(double rangeAdjust) const {
  if (within(rangeAdjust, -1.0, 1.0)) return rangeAdjust;
  fail(DEVCAPS_ERROR(kErrorInvalidRangeAdjust), 308,
       [](qverr_JsonCursor& c) { c.addElaborationText("Range Adjust must be between -1 and 1"); });
}

// The range is validated first, which also refuses any impedance other than 1 or 2. It is then
// mapped to the smallest enumerated range that holds it, because the 1M ohm limits are stored per
// range enumeration. For example, with ranges {1: 0.2 V, 2: 0.5 V}, a 0.3 V range reads the limits
// stored under key 2.
double GroupBDevCaps::validateVerticalOffset(double offset, double range, int32_t impedance) const {
  const double validRange = validateVerticalRange(range, impedance);
  const int32_t index = verticalRangeToEnum(validRange);
  if (impedance == 1) {
    if (!within(offset, minimumOffset50Ohm, maximumOffset50Ohm)) {
      fail(DEVCAPS_ERROR(kErrorInvalidVerticalOffset), 333, [&](qverr_JsonCursor& c) {
        c.addElaborationText("The vertical offset for 50 ohm impedance must be between ");
        c.addElaborationNumber(minimumOffset50Ohm).addElaborationText(" V and ");
        c.addElaborationNumber(maximumOffset50Ohm).addElaborationText(" V.");
      });
    }
  } else if (impedance == 2) {
    const double minimum = keyed(minimumOffsets1MOhm, index);
    const double maximum = keyed(maximumOffsets1MOhm, index);
    // A NaN would otherwise become a garbage offset-DAC code.
    if (!within(offset, minimum, maximum)) {
      fail(DEVCAPS_ERROR(kErrorInvalidVerticalOffset), 341, [&](qverr_JsonCursor& c) {
        c.addElaborationText("The vertical offset for 1M ohm impedance must be between ");
        c.addElaborationNumber(minimum).addElaborationText(" V and ");
        c.addElaborationNumber(maximum).addElaborationText(" V.");
      });
    }
  }
  return offset;
}

// Both 0 and the impedance's maximum are accepted. An impedance other than 1 or 2 raises at once,
// so heading and maximum are always set before the final fail.
double GroupBDevCaps::validateVerticalRange(double range, int32_t impedance) const {
  const char* heading = nullptr;
  double maximum = 0.0;
  int32_t line = 0;
  if (impedance == 1) {
    if (within(range, 0.0, maximumRange50Ohm)) return range;
    heading = "The vertical range for 50 ohm impedance must be between 0V and ";
    maximum = maximumRange50Ohm;
    line = 375;
  } else if (impedance == 2) {
    if (within(range, 0.0, maximumRange1MOhm)) return range;
    heading = "The vertical range for 1M ohm impedance must be between 0V and ";
    maximum = maximumRange1MOhm;
    line = 381;
  } else {
    fail(DEVCAPS_ERROR(kErrorInvalidVerticalRange), 385, [](qverr_JsonCursor& c) {
      c.addElaborationText("An invalid impedance was passed into this function");
    });
  }
  fail(DEVCAPS_ERROR(kErrorInvalidVerticalRange), line, [&](qverr_JsonCursor& c) {
    c.addElaborationText(heading).addElaborationNumber(maximum).addElaborationText("V.");
  });
}

int32_t GroupBDevCaps::validateSettlingTimeout(int32_t timeout) const {
  if (timeout >= 0) return timeout;
  fail(CONFIG_ERROR(kErrorInvalidValue), 316,
       [](qverr_JsonCursor& c) { c.addElaborationText("Invalid timeout value for Wait Until Settled"); });
}

// Both clock-rate validators use validateRate, so their bounds are inclusive and a refusal names
// both limits in hertz.
double GroupBDevCaps::validateExternalSampleClockRate(double rate) const {
  return validateRate(rate, minimumExternalSampleClockRate, maximumExternalSampleClockRate,
                      DEVCAPS_ERROR(kErrorInvalidExternalSampleClockRate), 412,
                      "External clock rate must be between ");
}

// Only listed values pass; unlike impedance and coupling, 0 gets no default here.
int32_t GroupBDevCaps::validateExternalSampleClockSource(int32_t source) const {
  return validateFromList(validExternalSampleClockSources, source, &externalSampleClockSourceName,
                          DEVCAPS_ERROR(kErrorInvalidExternalSampleClockSource), 429,
                          "Valid External Clock Sources: ");
}

int32_t GroupBDevCaps::validateExportedClock(int32_t exportedClock) const {
  return validateFromList(validExportedClocks, exportedClock, &exportedClockName,
                          DEVCAPS_ERROR(kErrorInvalidExportedClock), 443, "Valid Exported Clocks: ");
}

int32_t GroupBDevCaps::validateOutputTerminal(int32_t terminal) const {
  return validateFromList(validOutputTerminals, terminal, &outputTerminalName,
                          DEVCAPS_ERROR(kErrorInvalidOutputTerminal), 457, "Valid Output Terminals: ");
}

double GroupBDevCaps::validateReferenceClockRate(double rate) const {
  return validateRate(rate, minimumReferenceClockRate, maximumReferenceClockRate,
                      DEVCAPS_ERROR(kErrorInvalidReferenceClockRate), 466,
                      "Reference clock rate must be between ");
}

int32_t GroupBDevCaps::validateReferenceClockSource(int32_t source) const {
  return validateFromList(validReferenceClockSources, source, &referenceClockSourceName,
                          DEVCAPS_ERROR(kErrorInvalidReferenceClockSource), 482, "Valid Reference Clocks: ");
}

// These getters return fields set by initialize; until then each returns zero.
int32_t GroupBDevCaps::getModelConstantA() const { return modelConstantA; }
int32_t GroupBDevCaps::getNumberOfChannels() const { return numberOfChannels; }
int32_t GroupBDevCaps::getResolution() const { return resolution; }
double GroupBDevCaps::getSampleRate() const { return sampleRate; }
double GroupBDevCaps::getDataClockRate() const { return dataClockRate; }
int32_t GroupBDevCaps::getOverloadRecoveryDelay() const { return overloadRecoveryDelay; }
int32_t GroupBDevCaps::getDcPowerTimeout() const { return dcPowerTimeout; }
int32_t GroupBDevCaps::getModelConstantB() const { return modelConstantB; }
int32_t GroupBDevCaps::getPhaseDacSettlingTime() const { return phaseDacSettlingTime; }
int32_t GroupBDevCaps::getSettlingParameter0() const { return settlingParameter0; }
int32_t GroupBDevCaps::getSettlingParameter1() const { return settlingParameter1; }
int32_t GroupBDevCaps::getSettlingParameter2() const { return settlingParameter2; }

// Only keys 1 and 2 are accepted, even if the table holds others. An accepted key that is absent
// from settlingParameter3 still fails in keyed.
int32_t GroupBDevCaps::getSettlingParameter3(int32_t key) const {
  if (key != 1 && key != 2) failInvalidValue(95);
  return keyed(settlingParameter3, key);
}

// The impedance is validated first, so 0 means the default impedance. Selector 1 then reads table
// key 1, the entry named "Full Bandwidth".
double GroupBDevCaps::getFullBandwidth(int32_t impedance) const {
  return getBandwidthForType(1, validateImpedance(impedance));
}

double GroupBDevCaps::getMaximumSampleRate() const { return maximumSampleRate; }
double GroupBDevCaps::getTdcClockPeriod() const { return tdcClockPeriod; }
double GroupBDevCaps::getPhaseAdjustmentPeriod() const { return phaseAdjustmentPeriod; }

// Selectors 0 and 1 both read key 1, and selector 3 reads key 0, matching the codes {3, 1} that
// getBandwidthTypes offers. Any other selector raises the bandwidth-type error before the table is
// read.
double GroupBDevCaps::getBandwidthForType(int32_t selector, int32_t impedance) const {
  const std::map<int32_t, double>& table = bandwidthTable(*this, impedance);
  int32_t key = 0;
  if (selector == 0 || selector == 1) {
    key = 1;
  } else if (selector == 3) {
    key = 0;
  } else {
    fail(DEVCAPS_ERROR(kErrorInvalidBandwidthType), 501,
         [](qverr_JsonCursor& c) { c.addElaborationText(""); });
  }
  return keyed(table, key);
}

std::vector<int32_t> GroupBDevCaps::getBandwidthTypes() const { return {3, 1}; }
std::vector<int32_t> GroupBDevCaps::getValidCouplings() const { return validCouplings; }
std::vector<int32_t> GroupBDevCaps::getValidImpedances() const { return validImpedances; }

// Range volts are collected in key order until the first entry above the impedance's maximum; an
// entry equal to the maximum is kept. Any impedance other than 1 uses the 1M ohm maximum. For
// example, ranges {1: 0.2, 2: 1.0, 3: 5.0} with a bound of 1.0 give {0.2, 1.0}.
std::vector<double> GroupBDevCaps::getValidVerticalRanges(int32_t impedance) const {
  const double bound = impedance == 1 ? maximumRange50Ohm : maximumRange1MOhm;
  std::vector<double> ranges;
  for (const auto& [range, volts] : verticalRanges) {
    if (volts > bound) break;
    ranges.push_back(volts);
  }
  return ranges;
}

// Table 0 reads offsetLimits and table 1 reads maximumOffsets1MOhm. Range 0 is refused for both,
// and table 1 also refuses ranges 1 to 3. Any other table value raises invalid value.
double GroupBDevCaps::getOffsetLimit(int32_t table, int32_t range) const {
  if (range == 0) failInvalidValue(510);
  if (table == 1 && range >= 1 && range <= 3) failInvalidValue(517);
  if (table == 0) return keyed(offsetLimits, range);
  if (table == 1) return keyed(maximumOffsets1MOhm, range);
  failInvalidValue(527);
}

int32_t GroupBDevCaps::getMaximumRangeForPath(int32_t attenuationPath) const {
  switch (attenuationPath) {
    case 0:
      return 3;
    case 1:
      return 6;
    case 2:
      return 9;
    default:
      failInvalidValue(542);
  }
}

std::vector<int32_t> GroupBDevCaps::getBinaryChoices() const { return {0, 1}; }

// Selector 1 narrows the choices to 0 alone, and every other selector gets the full set;
// getChoicesOfThree uses the same rule.
std::vector<int32_t> GroupBDevCaps::getChoicesOfTwo(int32_t selector) const {
  if (selector == 1) return {0};
  return {0, 1};
}

std::vector<int32_t> GroupBDevCaps::getChoicesOfThree(int32_t selector) const {
  if (selector == 1) return {0};
  return {0, 1, 2};
}

// Returns the first type, in key order, whose filter bandwidth reaches the request within the
// tolerance. For example, with {0: 150e6, 1: 1e9}, both 100e6 and 150e6 give 0 and 200e6 gives 1.
// The names of skipped types are gathered, so a request above every filter is refused with that
// list.
int32_t GroupBDevCaps::bandwidthToType(double bandwidth, int32_t impedance) const {
  std::string passed;
  for (const auto& [type, filterBandwidth] : bandwidthTable(*this, impedance)) {
    if (filterBandwidth > bandwidth || approximatelyEqual(filterBandwidth, bandwidth)) return type;
    passed.append(bandwidthTypeName(type)).append(", ");
  }
  fail(DEVCAPS_ERROR(kErrorInvalidBandwidthType), 257,
       [&](qverr_JsonCursor& c) { c.addElaborationText("Valid Bandwidthds: ").addElaborationText(passed); });
}

// This is the same first-match scan over verticalRanges. A range above the largest entry is
// refused with that largest value, and an empty table reports 0.
int32_t GroupBDevCaps::verticalRangeToEnum(double range) const {
  for (const auto& [index, volts] : verticalRanges) {
    if (volts >= range || approximatelyEqual(volts, range)) return index;
  }
  const double largest = verticalRanges.empty() ? 0.0 : verticalRanges.rbegin()->second;
  fail(DEVCAPS_ERROR(kErrorInvalidVerticalRange), 403, [&](qverr_JsonCursor& c) {
    c.addElaborationText("Vertical Range must be between 0V and ").addElaborationNumber(largest);
    c.addElaborationText(" V.");
  });
}

// Returns true only when the offset's magnitude exceeds the range's limit by more than the
// tolerance: with a limit of 1.0, both -1.000000005 and 1.0 count as within, while 1.1 is beyond.
bool GroupBDevCaps::isOffsetBeyondRangeLimit(double offset, int32_t verticalRange) const {
  const double limit = keyed(offsetLimits, verticalRange);
  const double magnitude = std::fabs(offset);
  if (limit >= magnitude) return false;
  return !approximatelyEqual(magnitude, limit);
}

// Passes only when the reference source is nonzero (0 is named "None"), the sample clock type is
// not 1 and the clock has been configured. If any of these fails, the hsaiConfigErrors code is
// raised.
void checkPhaseDacClockConfiguration(int32_t referenceClockSource, int32_t sampleClockType,
                                     bool clockConfigured) {
  if (referenceClockSource != 0 && sampleClockType != 1 && clockConfigured) return;
  fail(CONFIG_ERROR(kErrorInvalidClockConfigForPhaseDac), 195, [](qverr_JsonCursor& c) {
    c.addElaborationText(
        "Must be configured for onboard sample clock with external or PXI reference clock in order to use "
        "phase "
        "DAC");
  });
}

}  // namespace hsaiGroupB
