#include "qvHsaiUtilities/GroupB/Enum2BasicTypeConversion.h"

#include "errors/Exception.h"
#include "qvHsaiUtilities/hsai/ConfigErrors.h"

namespace hsaiGroupB {

uint8_t attenuationPathToCode(int32_t attenuationPath) {
  if (attenuationPath >= 0 && attenuationPath <= 2) return static_cast<uint8_t>(attenuationPath);
  // The path comes from a range, so the range is what the user got wrong.
  qverr_raise(hsaiConfigErrors::kErrorInvalidValue, "hsaiConfigErrors::kErrorInvalidValue",
              "qvHsaiUtilities/GroupB/Enum2BasicTypeConversion", 85,
              [](qverr_JsonCursor& cursor) { cursor.addElaborationText("Invalid Vertical Range Setting"); });
}

}  // namespace hsaiGroupB
