// The engine's status convention turned into the library's: a negative status throws a
// qverr::Exception with the engine's code, a positive one is recorded on the session at once and
// returned. A nonzero ignore-errors flag returns the status untouched. Owns nothing: copies and
// destruction never touch the session.
#pragma once

#include "zqivi/IviWrapperInterface.h"

namespace zqivi {

class IviWrapper final : public IviWrapperInterface {
 public:
  explicit IviWrapper(ViSession vi) : vi(vi) {}

  ViSession getVi() const override { return vi; }
#define ZQIVI_DECLARE(kind, result, operation, engine, params, args, line) result operation params override;
  ZQIVI_WRAPPER_OPERATIONS(ZQIVI_DECLARE)
#undef ZQIVI_DECLARE

 private:
  ViSession vi;
};

}  // namespace zqivi
