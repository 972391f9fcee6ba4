// Aligns one trigger path to the trigger clock.
#pragma once

#include <cstdint>

namespace qvsyncidl {

class TriggerSyncInterface {
 public:
  virtual ~TriggerSyncInterface() = default;
  virtual void setEnable(bool enable) = 0;
  // Each polarity is 0 or 1.
  virtual void setPolarities(int32_t first, int32_t second) = 0;
};

}  // namespace qvsyncidl
