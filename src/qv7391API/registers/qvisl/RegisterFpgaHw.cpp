#include "qvisl/RegisterFpgaHw.h"

#include "QvFpga.h"
#include "errors/ApalStatus.h"

namespace qvisl {

namespace {

constexpr const char* kComponent = "qv7391API";
constexpr const char* kFile = "qvisl/RegisterFpgaHw";

int32_t readValue(uint32_t session, uint32_t resource, uint32_t* value) {
  return QvFpgaDll_ReadU32(session, resource, value);
}
int32_t readValue(uint32_t session, uint32_t resource, uint64_t* value) {
  return QvFpgaDll_ReadU64(session, resource, value);
}
int32_t writeValue(uint32_t session, uint32_t resource, uint32_t value) {
  return QvFpgaDll_WriteU32(session, resource, value);
}
int32_t writeValue(uint32_t session, uint32_t resource, uint64_t value) {
  return QvFpgaDll_WriteU64(session, resource, value);
}

}  // namespace

// A code of 0 never changes a status, and most accesses succeed: the status is touched only for
// another code, which keeps the register bus's many accesses cheap.
template <class T>
T RegisterFpgaHw<T>::read(nQVAPALS100::tStatus& status) {
  T value = 0;
  if (status.isError()) return value;
  if (const int32_t code = readValue(session_, resource_, &value); code != 0) {
    status.setCode(code, kComponent, kFile, 27);
  }
  return value;
}

template <class T>
void RegisterFpgaHw<T>::write(T value, nQVAPALS100::tStatus& status) {
  if (status.isError()) return;
  if (const int32_t code = writeValue(session_, resource_, value); code != 0) {
    status.setCode(code, kComponent, kFile, 35);
  }
}

template class RegisterFpgaHw<uint32_t>;
template class RegisterFpgaHw<uint64_t>;

}  // namespace qvisl
