// The shared trigger clock's generator.
#pragma once

#include <cstdint>

namespace qvsyncidl {

class MtickGeneratorInterface {
 public:
  virtual ~MtickGeneratorInterface() = default;
  virtual void configure(uint32_t high, uint32_t low) = 0;
  virtual void setEnable(bool enable) = 0;
  // -1 waits without limit.
  virtual void coarseAdjust(int32_t steps, int32_t timeoutMs) = 0;
  virtual void pulseStrobe() = 0;
};

}  // namespace qvsyncidl
