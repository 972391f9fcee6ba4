// One FPGA register of width T.
#pragma once

namespace nQVAPALS100 {
struct tStatus;
}

namespace qvisl {

template <class T>
class Register {
 public:
  virtual ~Register() = default;
  virtual T read(nQVAPALS100::tStatus& status) = 0;
  virtual void write(T value, nQVAPALS100::tStatus& status) = 0;
};

}  // namespace qvisl
