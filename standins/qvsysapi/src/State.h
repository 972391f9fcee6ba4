// The service's state, shared by its objects and its test control.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "QvSysApiTestControl.h"

namespace qvsysapi_impl {

struct Injected {
  QvSysResult code;
  int skip;
};

struct State {
  std::mutex mutex;
  std::vector<qvsysapi_test::Resource> resources;
  std::map<qvsysapi_test::Call, std::deque<Injected>> injected;
  std::u16string selfCalibrationText;
  std::u16string selfTestText;
  std::vector<qvsysapi_test::CallRecord> calls;
  int liveObjects = 0;
  int liveStrings = 0;
};

State& state();

}  // namespace qvsysapi_impl
