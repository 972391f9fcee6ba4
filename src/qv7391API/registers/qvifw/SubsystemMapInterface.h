// All contexts of the FPGA's subsystem descriptor table; index 0 is the root.
#pragma once

#include <cstdint>

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvifw {

class ContextInterface;

class SubsystemMapInterface {
 public:
  virtual ~SubsystemMapInterface() = default;
  virtual ContextInterface* getContext(uint32_t index, nQVAPALS100::tStatus& status) const = 0;
  virtual uint32_t indexOf(const ContextInterface* context, nQVAPALS100::tStatus& status) const = 0;
};

}  // namespace qvifw
