// An engine wrapper on which every operation succeeds without doing anything (0, null or nothing);
// tests override the few operations whose answers they script, for what the stand-in engine cannot
// answer.
#pragma once

#include <type_traits>

#include "zqivi/IviWrapperInterface.h"

namespace qvtest {

class StubIviWrapper : public zqivi::IviWrapperInterface {
 public:
  explicit StubIviWrapper(ViSession vi = 1) : vi_(vi) {}
  ViSession getVi() const override { return vi_; }
#define QVTEST_STUB(kind, result, operation, engine, params, args, line) \
  result operation params override { return zero<result>(); }
  ZQIVI_WRAPPER_OPERATIONS(QVTEST_STUB)
#undef QVTEST_STUB

 private:
  template <class R>
  static R zero() {
    if constexpr (!std::is_void_v<R>) return R{};
  }
  ViSession vi_;
};

}  // namespace qvtest
