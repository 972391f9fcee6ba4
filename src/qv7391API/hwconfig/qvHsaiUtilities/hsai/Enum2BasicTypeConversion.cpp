/*
 * Converts clock enumerations into the bytes stored on the board. A value out of range raises the
 * invalid-value error, with text naming the setting. The reference clock source accepts 0 to 3,
 * and the clock type accepts 0 or 1.
 */
#include "qvHsaiUtilities/hsai/Enum2BasicTypeConversion.h"

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"

namespace hsaiCommon {

namespace {

// Never returns, so the converters need no return statement after calling it.
[[noreturn]] void raiseInvalid(int32_t line, const char* text) {
  qverr_raise(hsaiConfigErrors::kErrorInvalidValue, "hsaiConfigErrors::kErrorInvalidValue",
              "qvHsaiUtilities/hsai/Enum2BasicTypeConversion", line,
              [text](qverr_JsonCursor& cursor) { cursor.addElaborationText(text); });
}

}  // namespace

uint8_t referenceClockSourceToByte(int32_t referenceClockSource) {
  if (referenceClockSource >= 0 && referenceClockSource <= 3)
    return static_cast<uint8_t>(referenceClockSource);
  raiseInvalid(106, "Invalid Reference Clock Source");
}

uint8_t clockTypeToByte(int32_t sampleClockType) {
  if (sampleClockType == 0 || sampleClockType == 1) return static_cast<uint8_t>(sampleClockType);
  raiseInvalid(152, "Invalid Clock Type");
}

}  // namespace hsaiCommon
