// Base of a generated map that reaches its chip through a paged accessor instead of a register
// target: the address carries the page kind in bits 15..12 and the register in bits 11..0.
#pragma once

#include "moonriseRegMaps/RegisterMapEngine.h"

namespace moonriseRegMaps {

template <class tAccessor>
class PagedAccessorRegisterMap : public RegisterMapEngine {
 public:
  tAccessor* accessor() const { return accessor_; }

 protected:
  PagedAccessorRegisterMap(const MapDescription& description, tRegister* registers, tAccessor* accessor)
      : RegisterMapEngine(description, registers), accessor_(accessor) {}

  void sendRegister(const tRegister& reg, uint64_t value, tStatus& status) override {
    if (status.isError()) return;
    accessor_->write(reg.address() >> 12, reg.address() & 0xFFFu, static_cast<uint8_t>(value), status);
  }
  uint64_t receiveRegister(const tRegister& reg, tStatus& status) override {
    if (status.isError()) return 0;
    return accessor_->read(reg.address() >> 12, reg.address() & 0xFFFu, status);
  }

 private:
  tAccessor* accessor_;
};

}  // namespace moonriseRegMaps
