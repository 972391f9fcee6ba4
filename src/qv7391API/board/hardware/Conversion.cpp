/*
 * Maps attribute values onto the small integer codes, filter selections and 64-bit words that the
 * board's hardware takes. Floating-point inputs are matched against fixed values through a
 * tolerance comparison instead of exact equality. Values that match nothing fall to a default
 * code, except in couplingCode, which throws. Filter results pair a selection with a settling
 * count to start when the selection changes.
 */
#include "hardware/Conversion.h"

#include <cmath>

#include "atat/CompareWithTolerance.h"
#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/QvmxlErrors.h"

namespace qv7391API::conversion {

namespace {

// Matches when the tolerance comparison reports 0, so a value produced by arithmetic can still
// select a fixed setting.
bool equal(double a, double b) { return atat::compareWithTolerance(a, b) == 0; }

// Settling count shared by the bandwidth filters, the trigger filters and the high-pass default.
constexpr uint32_t kFilterSettling = 16;

}  // namespace

// Any value other than 50 ohms, including 0 or a negative value, gives 2.
int32_t impedanceCode(double ohms) { return equal(ohms, 50.0) ? 1 : 2; }

int32_t couplingCode(qvsdo::VerticalCoupling coupling) {
  switch (coupling) {
    case qvsdo::kVerticalCouplingAc:
      return 2;
    case qvsdo::kVerticalCouplingDc:
      return 1;
    default:
      // An unknown coupling throws an invalid attribute value error instead of mapping to a
      // default code.
      qverr_raise(qvmxl::kErrorInvalidAttributeValue, "qvmxl::kErrorInvalidAttributeValue",
                  "hardware/Conversion", 150,
                  [](qverr_JsonCursor& cursor) { cursor.addComment("Invalid vertical coupling"); });
  }
}

// Example: 20e6 with a full bandwidth of 350e6 gives selection 2, settling 16 and an analog
// bandwidth of 350e6. 100e6 gives selection 0, no settling, and 100e6 passed through unchanged.
BandwidthChoice bandwidthFilter(double bandwidth, double fullBandwidth) {
  if (equal(bandwidth, 20e6)) return {{2, kFilterSettling}, fullBandwidth};
  if (equal(bandwidth, 30e6)) return {{1, kFilterSettling}, fullBandwidth};
  return {{0, 0}, bandwidth};
}

// 450 Hz and 90 Hz each have their own settling count. Any other frequency, including 0, selects 0
// but still settles for 16.
FilterChoice highPassFilter(double frequency) {
  if (equal(frequency, 450.0)) return {2, 4000};
  if (equal(frequency, 90.0)) return {1, 18000};
  return {0, kFilterSettling};
}

// Only HF reject and LF reject choose a filter; every other coupling selects 0 with no settling.
FilterChoice triggerFilter(qvsdo::TriggerCoupling coupling) {
  switch (coupling) {
    case qvsdo::kTriggerCouplingHfReject:
      return {1, kFilterSettling};
    case qvsdo::kTriggerCouplingLfReject:
      return {2, kFilterSettling};
    default:
      return {0, 0};
  }
}

// Edge and hysteresis share kind 1, and an unlisted type gives 0.
uint32_t referenceTriggerKind(qvsdo::TriggerType type) {
  switch (type) {
    case qvsdo::kTriggerTypeEdge:
    case qvsdo::kTriggerTypeHysteresis:
      return 1;
    case qvsdo::kTriggerTypeWindow:
      return 2;
    case qvsdo::kTriggerTypeSoftware:
      return 3;
    case qvsdo::kTriggerTypeDigital:
      return 4;
    default:
      return 0;
  }
}

uint8_t secondaryTriggerSource(qvsdo::TriggerType type) {
  switch (type) {
    case qvsdo::kTriggerTypeDigital:
      return 2;
    case qvsdo::kTriggerTypeSoftware:
      return 1;
    default:
      return 0;
  }
}

int32_t referenceClockSource(qvsdo::ClockingTerminal terminal) {
  switch (terminal) {
    case qvsdo::kClockingTerminalPxiClk:
      return 2;
    case qvsdo::kClockingTerminalClkIn:
      return 1;
    case qvsdo::kClockingTerminalAux0ClkIn:
      return 3;
    default:
      return 0;
  }
}

// Read pointer and start both map to 0; any value not listed maps to 2.
uint32_t fetchReadMode(qvsdo::FetchRelativeTo relativeTo) {
  switch (relativeTo) {
    case qvsdo::kFetchRelativeToReadPointer:
    case qvsdo::kFetchRelativeToStart:
      return 0;
    case qvsdo::kFetchRelativeToNow:
      return 3;
    case qvsdo::kFetchRelativeToTrigger:
      return 1;
    default:
      return 2;
  }
}

// Differs from the fetch mode only for the read pointer. For example, Now gives 3 in both, while
// the read pointer gives 4 here and 0 for a fetch.
uint32_t availableSamplesReadMode(qvsdo::FetchRelativeTo relativeTo) {
  return relativeTo == qvsdo::kFetchRelativeToReadPointer ? 4 : fetchReadMode(relativeTo);
}

// The range is checked first: NaN, infinities, anything at or above 2^64 and anything below -2^63
// give 0 before any cast could overflow. After that the value is truncated toward zero: 3.7 gives
// 3, -0.5 gives 0, and -1.5 becomes int64 -1, whose two's-complement word is 0xFFFFFFFFFFFFFFFF.
uint64_t levelWord(double level) {
  constexpr double kWordLimit = 18446744073709551616.0;      // 2^64
  constexpr double kNegativeLimit = -9223372036854775808.0;  // -2^63
  if (!std::isfinite(level) || level >= kWordLimit || level < kNegativeLimit) return 0;
  if (level >= 0.0) return static_cast<uint64_t>(level);
  return static_cast<uint64_t>(static_cast<int64_t>(level));
}

}  // namespace qv7391API::conversion
