// The policy objects a scope session builds for its attributes, over a fake delegate, a fake
// done test and a fetch-verify pass that only counts its runs.
#pragma once

#include <cstdint>

#include "FakeStateDelegate.h"
#include "amiss/SmartSessionStateTransition.h"
#include "qvsdo/AccessorSet.h"
#include "qvsdo/FetchParameters.h"

namespace qvtest {

struct CountingFetchVerify : qvsdo::FetchVerifyInterface {
  void fetchVerify(qvsdo::FetchParameters&) override { ++calls; }
  int calls = 0;
};

struct SessionPolicies {
  FakeStateDelegate delegate;
  FakeHardwareIsDone hardware;
  amiss::SmartSessionStateTransition transition{static_cast<int32_t>(0xBFFA4009), &hardware, &delegate};
  CountingFetchVerify fetch;
  qvsdo::AccessorSet accessors{&transition, &fetch};

  // Running with the acquisition not done: state-aware sets are refused.
  void runBusy() {
    transition.initiate();
    hardware.done = false;
  }
  // Back to Unverified from any state.
  void settle() {
    hardware.done = true;
    transition.invalidate();
  }
};

}  // namespace qvtest
