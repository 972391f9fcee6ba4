// Display names of the capability enumerations, for error messages; "" for unknown values.
#pragma once

#include <cstdint>

namespace hsaiGroupB {

const char* couplingName(int32_t coupling);
const char* impedanceName(int32_t impedance);
const char* bandwidthTypeName(int32_t bandwidthType);
const char* externalSampleClockSourceName(int32_t source);
const char* referenceClockSourceName(int32_t source);
const char* exportedClockName(int32_t exportedClock);
const char* outputTerminalName(int32_t terminal);

}  // namespace hsaiGroupB
