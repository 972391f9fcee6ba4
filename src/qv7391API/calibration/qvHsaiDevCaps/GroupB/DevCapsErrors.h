// Status codes of the device capabilities.
#pragma once

#include <cstdint>

namespace hsaiDevCapsErrors {

// The codes run consecutively from the coupling error to the invalid-value error. Each literal has
// its top bit set, so the cast makes it a negative int32_t.
inline constexpr int32_t kErrorInvalidCouplingType = static_cast<int32_t>(0xBFFA8319);
inline constexpr int32_t kErrorInvalidExportedClock = static_cast<int32_t>(0xBFFA831A);
inline constexpr int32_t kErrorInvalidReferenceClockRate = static_cast<int32_t>(0xBFFA831B);
inline constexpr int32_t kErrorInvalidReferenceClockSource = static_cast<int32_t>(0xBFFA831C);
inline constexpr int32_t kErrorInvalidExternalSampleClockRate = static_cast<int32_t>(0xBFFA831D);
inline constexpr int32_t kErrorInvalidExternalSampleClockSource = static_cast<int32_t>(0xBFFA831E);
inline constexpr int32_t kErrorInvalidBandwidthType = static_cast<int32_t>(0xBFFA831F);
inline constexpr int32_t kErrorInvalidVerticalRange = static_cast<int32_t>(0xBFFA8320);
inline constexpr int32_t kErrorInvalidImpedance = static_cast<int32_t>(0xBFFA8321);
inline constexpr int32_t kErrorInvalidChannel = static_cast<int32_t>(0xBFFA8322);
inline constexpr int32_t kErrorInvalidVerticalOffset = static_cast<int32_t>(0xBFFA8323);
inline constexpr int32_t kErrorInvalidOutputTerminal = static_cast<int32_t>(0xBFFA8324);
inline constexpr int32_t kErrorInvalidRangeAdjust = static_cast<int32_t>(0xBFFA8325);
// This constant is distinct from hsaiConfigErrors::kErrorInvalidValue; DEVCAPS_ERROR and
// CONFIG_ERROR choose between the two namespaces and pass the qualified name along with the code.
inline constexpr int32_t kErrorInvalidValue = static_cast<int32_t>(0xBFFA8326);

}  // namespace hsaiDevCapsErrors
