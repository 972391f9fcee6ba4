#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "ExpertRig.h"

namespace experttest {
namespace {

// Allocations spread over the whole construction fail once each (every fifth, to keep the run
// short, and the last); each failure must unwind what was built without touching a destroyed
// vertex, and a later construction must work as usual.
TEST(MoonriseExpert, AFailedAllocationAnywhereInConstructionUnwindsCleanly) {
  ExpertRig rig;
  rig.expert.reset();
  const long before = qvtest::allocationCount();
  { qv7391API::MoonriseExpert probe(*rig.set, rig.simulated, &rig.routing, kRoutingDevice, 7); }
  const long needed = qvtest::allocationCount() - before;
  ASSERT_GT(needed, 0);
  std::vector<long> points;
  for (long n = 0; n < needed; n += 5) points.push_back(n);
  if (points.back() != needed - 1) points.push_back(needed - 1);
  size_t failures = 0;
  for (const long n : points) {
    qvtest::failAllocationAfter(n);
    try {
      qv7391API::MoonriseExpert expert(*rig.set, rig.simulated, &rig.routing, kRoutingDevice, 7);
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    qvtest::failAllocationAfter(-1);
  }
  EXPECT_EQ(failures, points.size());
  qv7391API::MoonriseExpert expert(*rig.set, rig.simulated, &rig.routing, kRoutingDevice, 7);
  expert.verifyRoot().resolve();
  expert.commitRoot().resolve();
}

}  // namespace
}  // namespace experttest
