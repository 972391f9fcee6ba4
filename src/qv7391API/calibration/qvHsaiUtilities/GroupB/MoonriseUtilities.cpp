/*
 * Converts a vertical-range value 1..9 to volts, and to one of three attenuation paths that cover
 * three ranges each. Any other value raises kErrorInvalidValue with the elaboration "Invalid
 * Vertical Range Setting".
 */
#include "qvHsaiUtilities/GroupB/MoonriseUtilities.h"

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"

namespace hsaiGroupB {

namespace {

// Because this is [[noreturn]], both callers can end after calling it without a return.
[[noreturn]] void raiseInvalidRange(int32_t line) {
  qverr_raise(hsaiConfigErrors::kErrorInvalidValue, "hsaiConfigErrors::kErrorInvalidValue",
              "qvHsaiUtilities/GroupB/MoonriseUtilities", line,
              [](qverr_JsonCursor& cursor) { cursor.addElaborationText("Invalid Vertical Range Setting"); });
}

}  // namespace

double verticalRangeToVolts(int32_t verticalRange) {
  switch (verticalRange) {
    case 1:
      return 0.25;
    case 2:
      return 0.5;
    case 3:
      return 1.0;
    case 4:
      return 2.5;
    case 5:
      return 5.0;
    case 6:
      return 10.0;
    case 7:
      return 25.0;
    case 8:
      return 50.0;
    case 9:
      return 100.0;
    default:
      raiseInvalidRange(49);
  }
}

int32_t verticalRangeToAttenuationPath(int32_t verticalRange) {
  if (verticalRange >= 1 && verticalRange <= 3) return 0;
  if (verticalRange >= 4 && verticalRange <= 6) return 1;
  // For example, range 8 (50 V) is on path 2.
  if (verticalRange >= 7 && verticalRange <= 9) return 2;
  raiseInvalidRange(70);
}

}  // namespace hsaiGroupB
