#include "AuxDouble.h"

#include "configio/AuxExports.h"

namespace auxdouble {

Counters& counters() {
  static Counters instance;
  return instance;
}

}  // namespace auxdouble

int32_t Tarvix7391_aux_Initialize(uint32_t) {
  ++auxdouble::counters().initializeCalls;
  return auxdouble::counters().initializeResult;
}

int32_t Tarvix7391_aux_Close(uint32_t) {
  ++auxdouble::counters().closeCalls;
  return auxdouble::counters().closeResult;
}
