/*
 * Raises the channel-configuration-not-found error for KeyedTable::at; it is declared noreturn, so
 * at never dereferences a missing entry.
 */
#include "qvMoonriseCalData/types/KeyedTable.h"

#include "errors/Exception.h"
#include "qvMoonriseCalData/CalDataErrors.h"

namespace qvMoonriseCalData {

void raiseChannelConfigurationNotFound() {
  qverr_raise(hsaiCalDataErrors::kErrorChannelConfigurationNotFound,
              "hsaiCalDataErrors::kErrorChannelConfigurationNotFound", "qvMoonriseCalData/types/KeyedTable",
              41);
}

}  // namespace qvMoonriseCalData
