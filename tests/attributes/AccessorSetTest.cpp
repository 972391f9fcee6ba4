/*
 * Checks the accessor policies that an AccessorSet hands out, each bound to an attribute and run
 * against fake session policies. Fetch getters call the fetch pass on every read. The plain getter
 * and setter follow the session's state transitions. A not-settable setter refuses a write with
 * its own code and keeps the value.
 */
#include <gtest/gtest.h>

#include "FakeSessionPolicies.h"
#include "RaisedError.h"
#include "atat/Attribute.h"
#include "qvsdo/AccessorSet.h"

namespace {

using SessionPolicies = qvtest::SessionPolicies;

// Each attribute is read once, so a count of 2 shows that neither read was cached.
TEST(AccessorSet, FetchGettersRunTheFetchPassOnEveryRead) {
  SessionPolicies s;
  atat::Attribute<int32_t> records(1250020, nullptr, false, 1, nullptr, &s.accessors.fetchGetter<int32_t>(),
                                   nullptr);
  atat::Attribute<int64_t> offset(1250021, nullptr, false, 0, nullptr, &s.accessors.fetchGetter<int64_t>(),
                                  nullptr);
  EXPECT_EQ(records.getValue(), 1);
  EXPECT_EQ(offset.getValue(), 0);
  EXPECT_EQ(s.fetch.calls, 2);
}

TEST(AccessorSet, SmartPoliciesFollowTheSessionState) {
  SessionPolicies s;
  atat::Attribute<double> range(1250001, "0", false, 1.0, nullptr, &s.accessors.getter<double>(),
                                &s.accessors.setter<double>());
  // The hardware's done flag decides the set: while it is false after initiate, the set is refused
  // and the desired value stays 1.0; once it is true, the same set goes through and leaves the
  // session unverified.
  EXPECT_EQ(range.getValue(), 1.0);  // reading an unverified session verifies it
  EXPECT_EQ(s.transition.getState(), kSessionStateVerified);

  s.transition.initiate();
  s.hardware.done = false;
  const auto refused = qvtest::raised([&] { range.setValue(2.0); });
  EXPECT_EQ(refused.code, static_cast<int32_t>(0xBFFA4009));
  EXPECT_EQ(range.getDesiredValue(), 1.0);

  s.hardware.done = true;
  range.setValue(2.0);
  EXPECT_EQ(s.transition.getState(), kSessionStateUnverified);
}

TEST(AccessorSet, NotSettablePoliciesCarryTheirCode) {
  SessionPolicies s;
  // There is no getter policy, so after the refused set the read returns the default true.
  atat::Attribute<bool> readOnly(1150100, nullptr, false, true, nullptr, nullptr,
                                 &s.accessors.notSettable<bool>());
  EXPECT_EQ(qvtest::raised([&] { readOnly.setValue(false); }).code, static_cast<int32_t>(0xBFFA000D));
  EXPECT_TRUE(readOnly.getValue());
}

}  // namespace
