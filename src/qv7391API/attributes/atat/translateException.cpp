/*
 * Converts the exception currently being handled into a status by rethrowing it and catching it by
 * type.
 */
#include "atat/translateException.h"

#include <exception>
#include <new>
#include <typeinfo>

#include "errors/ApalStatus.h"
#include "errors/Exception.h"
#include "errors/Json.h"

namespace atat {

void translateException(qverr::Status& status) {
  try {
    // A bare rethrow with no active exception calls std::terminate, which is why callers must be
    // inside a catch block.
    throw;
  } catch (qverr::ExceptionBase& error) {
    qverr_moveStatus(&status, &error.status());
  } catch (std::exception& error) {
    // Only an exact std::bad_alloc maps to memory full, because typeid compares dynamic types. Its
    // subclasses, such as std::bad_array_new_length, count as software faults.
    const int32_t code =
        typeid(error) == typeid(std::bad_alloc) ? qvapalerr_memoryFull : qvapalerr_softwareFault;
    qverr_setCodeWithLocation(&status, code,
                              {"atat/translateException/translateException", 68, qverr_kComponent});
    qverr_openRoot(status).addString("std_exception_what", error.what());
  }
}

}  // namespace atat
