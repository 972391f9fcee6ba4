// Stored bytes back to clock enumerations.
#pragma once

#include <cstdint>

namespace hsaiCommon {

int32_t referenceClockSourceFromByte(uint8_t value);
int32_t clockTypeFromByte(uint8_t value);

}  // namespace hsaiCommon
