/*
 * Maps a channel's impedance, vertical range and path choice to the front end's two-bit
 * attenuation code, raising an invalid-impedance error otherwise.
 */
#include "qvmoonriseconfig/Utilities.h"

#include "errors/Exception.h"
#include "qvHsaiDevCaps/GroupB/DevCapsErrors.h"
#include "qvHsaiUtilities/GroupB/Enum2BasicTypeConversion.h"
#include "qvHsaiUtilities/GroupB/MoonriseUtilities.h"

namespace qvmoonriseconfig {

uint8_t frontEndAttenuationCode(int32_t impedance, int32_t verticalRange, bool alternatePath) {
  int32_t path = 2;
  // Impedance 2 on the normal path takes its range's path; impedance 1, or any impedance with
  // alternatePath set, keeps path 2; any other impedance on the normal path raises.
  if (impedance == 2 && !alternatePath) {
    path = hsaiGroupB::verticalRangeToAttenuationPath(verticalRange);
  } else if (impedance != 1 && !alternatePath) {
    qverr_raise(hsaiDevCapsErrors::kErrorInvalidImpedance, "hsaiDevCapsErrors::kErrorInvalidImpedance",
                "qvmoonriseconfig/Utilities", 19);
  }
  return hsaiGroupB::attenuationPathToCode(path);
}

}  // namespace qvmoonriseconfig
