#include "qvmrecacq/EngineErrors.h"

#include "errors/Exception.h"

namespace qvmrecacq {

void raiseEngineError(int32_t code, const char* constant, const char* file, int32_t line,
                      const char* message) {
  qverr_raiseWithRootText(code, constant, file, line, "qvmrecacq_debug", message);
}

}  // namespace qvmrecacq
