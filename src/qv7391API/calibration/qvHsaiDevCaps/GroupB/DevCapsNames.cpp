/*
 * Turns capability enumeration values into display strings by indexing one fixed array per
 * enumeration, and returns "" for any negative or too-large value. The strings fill the refusal
 * messages built from the models' valid lists, so each array's order must match the enumeration
 * values used in those lists.
 */
#include "qvHsaiDevCaps/GroupB/DevCapsNames.h"

#include <cstddef>

namespace hsaiGroupB {

namespace {

template <size_t N>
const char* nameOf(const char* const (&names)[N], int32_t value) {
  // N is deduced from the array, so adding a name widens the accepted values.
  return value >= 0 && static_cast<size_t>(value) < N ? names[value] : "";
}

}  // namespace

const char* couplingName(int32_t coupling) {
  // Index 0 names nothing; it is the value that validateCoupling and validateImpedance replace
  // with the model's default.
  static const char* const names[] = {"", "DC", "AC"};
  return nameOf(names, coupling);
}

const char* impedanceName(int32_t impedance) {
  static const char* const names[] = {"", "50 ohm", "1M ohm"};
  return nameOf(names, impedance);
}

const char* bandwidthTypeName(int32_t bandwidthType) {
  static const char* const names[] = {"150 MHz", "Full Bandwidth"};
  return nameOf(names, bandwidthType);
}

const char* externalSampleClockSourceName(int32_t source) {
  static const char* const names[] = {"Clock In", "PXIe_DStarA", "AUX 0/Clock In"};
  return nameOf(names, source);
}

const char* referenceClockSourceName(int32_t source) {
  static const char* const names[] = {"None", "Clock In", "PXI Clock", "AUX 0/Clock In"};
  return nameOf(names, source);
}

const char* exportedClockName(int32_t exportedClock) {
  static const char* const names[] = {"None", "ADC Clock", "PLL Reference Clock"};
  return nameOf(names, exportedClock);
}

const char* outputTerminalName(int32_t terminal) {
  static const char* const names[] = {"Do Not Export", "Clock Out", "AUX 0/Clock Out"};
  return nameOf(names, terminal);
}

}  // namespace hsaiGroupB
