/*
 * Throws a qverr::Exception with the code, constant and source location, adding the message under
 * "qvmrecacq_debug" only when preparation succeeds and a message is given.
 */
#include "qvmrecacq/EngineErrors.h"

#include "errors/Exception.h"

namespace qvmrecacq {

void raiseEngineError(int32_t code, const char* constant, const char* file, int32_t line,
                      const char* message) {
  qverr::Exception exception;
  if (qverr_prepare(exception, code, constant, file, line) && message != nullptr) {
    qverr_openRoot(exception.status()).addString("qvmrecacq_debug", message);
  }
  throw exception;
}

}  // namespace qvmrecacq
