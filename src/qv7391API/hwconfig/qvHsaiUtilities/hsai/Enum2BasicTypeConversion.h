// Clock enumerations to the bytes that are stored on the board.
#pragma once

#include <cstdint>

namespace hsaiCommon {

uint8_t referenceClockSourceToByte(int32_t referenceClockSource);
uint8_t clockTypeToByte(int32_t sampleClockType);

}  // namespace hsaiCommon
