// A register of the open FPGA session, reached through the FPGA interface library.
#pragma once

#include <cstdint>

#include "qvisl/Register.h"

namespace qvisl {

template <class T>
class RegisterFpgaHw : public Register<T> {
 public:
  RegisterFpgaHw(uint32_t session, uint32_t resource) : session_(session), resource_(resource) {}

  T read(nQVAPALS100::tStatus& status) override;
  void write(T value, nQVAPALS100::tStatus& status) override;

 private:
  uint32_t session_;
  uint32_t resource_;
};

extern template class RegisterFpgaHw<uint32_t>;
extern template class RegisterFpgaHw<uint64_t>;

}  // namespace qvisl
