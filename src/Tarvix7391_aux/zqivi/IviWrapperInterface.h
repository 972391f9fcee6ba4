// The auxiliary library's only road to the IVI engine: one operation per engine function it uses,
// for one session handle. The operations and their order come from IviWrapperOperations.txt.
#pragma once

#include "ivibinding/IviEngine.h"
#include "zqivi/IviWrapperOperations.h"

namespace zqivi {

class IviWrapperInterface {
 public:
  virtual ~IviWrapperInterface() {}
  virtual ViSession getVi() const = 0;
#define ZQIVI_DECLARE(kind, result, operation, engine, params, args, line) \
  virtual result operation params = 0;
  ZQIVI_WRAPPER_OPERATIONS(ZQIVI_DECLARE)
#undef ZQIVI_DECLARE
};

}  // namespace zqivi
