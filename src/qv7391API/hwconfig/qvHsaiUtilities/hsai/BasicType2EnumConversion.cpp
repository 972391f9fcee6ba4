#include "qvHsaiUtilities/hsai/BasicType2EnumConversion.h"

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"

namespace hsaiCommon {

namespace {

[[noreturn]] void raiseInvalid(int32_t line, const char* text) {
  qverr_raise(hsaiConfigErrors::kErrorInvalidValue, "hsaiConfigErrors::kErrorInvalidValue",
              "qvHsaiUtilities/hsai/BasicType2EnumConversion", line,
              [text](qverr_JsonCursor& cursor) { cursor.addElaborationText(text); });
}

}  // namespace

int32_t referenceClockSourceFromByte(uint8_t value) {
  // The byte survives between sessions in an FPGA register, so it is checked like outside input.
  if (value <= 3) return value;
  raiseInvalid(106, "Invalid Reference Clock Source");
}

int32_t clockTypeFromByte(uint8_t value) {
  if (value <= 1) return value;
  raiseInvalid(166, "Invalid Clock Type");
}

}  // namespace hsaiCommon
