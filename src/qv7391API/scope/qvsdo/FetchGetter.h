// Reading a fetch attribute runs the session's fetch-verify pass first.
#pragma once

#include <cstdint>

#include "atat/Getter.h"
#include "qvsdo/FetchParameters.h"

namespace qvsdo {

template <class T>
class FetchGetter : public atat::Getter<T> {
 public:
  explicit FetchGetter(FetchVerifyInterface* fetchVerify) : fetchVerify_(fetchVerify) {}

  void beforeGet(iattr::AttributeInterface<T>&) override {}
  void update(iattr::AttributeInterface<T>& attribute) override;

 private:
  FetchVerifyInterface* fetchVerify_;
};

extern template class FetchGetter<int32_t>;
extern template class FetchGetter<int64_t>;

}  // namespace qvsdo
