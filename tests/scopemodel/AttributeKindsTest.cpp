/*
 * Exercises the per-kind rules of the scope attribute set through a ScopeRig. The tests cover
 * which attributes refuse public sets, which refuse sets and resets while the acquisition runs,
 * and how NaN is handled. They also cover what reset and repeated sets do to session state and the
 * dependency graph, which reads run the fetch pass, and destroying an attribute whose registry
 * entry is gone. Each test builds its own rig and drives session state through rig.policies
 * (commit, runBusy, hardware.done) before the call under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "RaisedError.h"
#include "ScopeRig.h"
#include "atat/Attribute.h"

namespace {

using scopetest::ScopeRig;

// True when the vertex's dependency is flagged as needing a resolve; the static_cast assumes that
// dependency is a midt::Dependency.
bool marked(midt::DependencyEnabledInterface* vertex) {
  return static_cast<midt::Dependency*>(vertex->getDependency())->isResolveRequired();
}

TEST(AttributeKinds, ReadOnlyAndConstantAttributesRefusePublicSets) {
  ScopeRig rig;
  // Committed first, so the test can show that a refused set leaves the committed state alone.
  rig.policies.transition.commit();
  struct Case {
    int32_t id;
    const char* channel;
    // The default that the refused set must leave in place.
    double value;
  };
  for (const Case& c : {Case{1150507, "1", 1.0}, Case{1150073, nullptr, 1e9}}) {
    auto& attribute = rig.attribute<double>(c.id, c.channel);
    const auto refused = qvtest::raised([&] { attribute.setValue(2.0); });
    EXPECT_EQ(refused.code, scopetest::kNotSettable) << c.id;
    EXPECT_EQ(refused.constant, "errorCode");
    EXPECT_EQ(refused.file, "atat/attributes/NotSettable");
    EXPECT_EQ(refused.line, 62);
    // The error data carries the id, and carries the channel-name usage only for the channel
    // attribute.
    EXPECT_NE(refused.orderedData.find(std::to_string(c.id)), std::string::npos);
    EXPECT_EQ(c.channel != nullptr, refused.orderedData.find("kUsageTypeChannelName") != std::string::npos);
    EXPECT_EQ(attribute.getDesiredValue(), c.value);
  }
  EXPECT_EQ(rig.policies.transition.getState(), kSessionStateCommitted);
}

TEST(AttributeKinds, StateAwareSetsAndResetsAreRefusedWhileTheAcquisitionRuns) {
  ScopeRig rig;
  // Set once before running, so the refused calls below can be seen to keep 0.5.
  auto& level = rig.attribute<double>(1250017);
  level.setValue(0.5);
  rig.policies.runBusy();

  const auto refused = qvtest::raised([&] { level.setValue(1.5); });
  EXPECT_EQ(refused.code, scopetest::kDeviceRunning);
  EXPECT_EQ(refused.constant, "errorDeviceIsRunning");
  EXPECT_EQ(refused.file, "amiss/attributes/SmartStateSetter");
  EXPECT_EQ(refused.line, 87);
  // Reset is refused with the same code as a set while running.
  EXPECT_EQ(qvtest::raised([&] { rig.registry.findAttribute(1250017, nullptr).reset(); }).code,
            scopetest::kDeviceRunning);
  EXPECT_EQ(level.getDesiredValue(), 0.5);
  EXPECT_EQ(rig.policies.transition.getState(), kSessionStateRunning);

  // Once the hardware is done the set goes through and the session starts over.
  rig.policies.hardware.done = true;
  level.setValue(1.5);
  EXPECT_EQ(level.getDesiredValue(), 1.5);
  // The accepted set drops the session back to unverified.
  EXPECT_EQ(rig.policies.transition.getState(), kSessionStateUnverified);
}

TEST(AttributeKinds, OnlyTheReadOnTheFlyDoubleRefusesNaN) {
  ScopeRig rig;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto& level = rig.attribute<double>(1250017);
  // This attribute stores NaN as its desired value.
  level.setValue(nan);
  EXPECT_TRUE(std::isnan(level.getDesiredValue()));

  auto& offset = rig.attribute<double>(1150374);
  offset.setValue(2e-12);
  // The second attribute refuses NaN with kInvalidValue, keeping the earlier 2e-12 and its
  // set-by-user flag.
  const auto refused = qvtest::raised([&] { offset.setValue(nan); });
  EXPECT_EQ(refused.code, scopetest::kInvalidValue);
  EXPECT_EQ(offset.getDesiredValue(), 2e-12);
  EXPECT_TRUE(rig.registry.findAttribute(1150374, nullptr).isSetByUser());
}

TEST(AttributeKinds, ResettingAReadOnlyAttributeLeavesTheSessionState) {
  ScopeRig rig;
  auto& rate = rig.set->horizontal.actualSampleRate;
  // Writes 5e8 through a recruited desired writer rather than setValue, then commits and clears
  // the step log.
  rate.recruitDesiredWriter()->setDesiredValue(5e8);
  rig.policies.transition.commit();
  rig.policies.delegate.steps.clear();

  // Reset restores 1e9 without logging any delegate step and leaves the committed state.
  rig.registry.findAttribute(1250010, nullptr).reset();
  EXPECT_EQ(rig.attribute<double>(1250010).getDesiredValue(), 1e9);
  EXPECT_EQ(rig.policies.transition.getState(), kSessionStateCommitted);
  EXPECT_TRUE(rig.policies.delegate.steps.empty());
}

TEST(AttributeKinds, SettingTheSameValueMarksNothingButInvalidates) {
  ScopeRig rig;
  auto& level = rig.set->trigger.triggerLevel;
  auto& registered = rig.registry.findAttribute(1250017, nullptr);
  rig.attribute<double>(1250017).setValue(0.5);
  // Resolving both vertices clears the dirty flag, so the repeated set below starts from a clean
  // attribute.
  level.getDesiredVertex()->resolve();
  level.getCoercedVertex()->resolve();
  ASSERT_FALSE(registered.isDirty());
  rig.policies.transition.commit();

  // The same value again leaves the attribute clean and its desired vertex unmarked, yet the
  // session still drops from committed to unverified.
  rig.attribute<double>(1250017).setValue(0.5);
  EXPECT_FALSE(registered.isDirty());
  EXPECT_FALSE(marked(level.getDesiredVertex()));
  EXPECT_EQ(rig.policies.transition.getState(), kSessionStateUnverified);
}

TEST(AttributeKinds, FetchAttributesIgnoreTheSessionStateAndOnlyFetchVerifyReadsRunTheFetchPass) {
  ScopeRig rig;
  rig.policies.runBusy();
  // Both int64 sets go through while running and keep the running state.
  rig.attribute<int64_t>(1150079).setValue(3);
  rig.attribute<int64_t>(1150503).setValue(7);
  EXPECT_EQ(rig.attribute<int64_t>(1150079).getDesiredValue(), 3);
  EXPECT_EQ(rig.policies.transition.getState(), kSessionStateRunning);

  struct Case {
    int32_t id;
    bool fetchPass;
  };
  // Only reads of 1150503 and 1100122 are expected to call the fetch pass once.
  for (const Case& c :
       {Case{1150503, true}, Case{1100122, true}, Case{1150079, false}, Case{1150080, false}}) {
    rig.policies.fetch.calls = 0;
    // 1100122 is read through its int32_t interface, the others through int64_t.
    if (c.id == 1100122) {
      (void)rig.attribute<int32_t>(c.id).getValue();
    } else {
      (void)rig.attribute<int64_t>(c.id).getValue();
    }
    EXPECT_EQ(rig.policies.fetch.calls, c.fetchPass ? 1 : 0) << c.id;
  }
}

TEST(AttributeKinds, EnumerationAttributesStoreUnlistedValues) {
  ScopeRig rig;
  // 12345 is no listed enumerator, yet it is stored and the trigger type's typed reader sees the
  // same number.
  rig.attribute<int32_t>(1250012).setValue(12345);
  EXPECT_EQ(rig.attribute<int32_t>(1250012).getDesiredValue(), 12345);
  EXPECT_EQ(static_cast<int32_t>(rig.set->trigger.triggerType.recruitDesiredReader()->getDesiredValue()),
            12345);
}

TEST(AttributeKinds, DestroyingAKindWhoseEntryIsGoneCompletes) {
  ScopeRig rig(0);
  qvsdo::AttributeContext context{&rig.registry, &rig.policies.accessors, "3"};
  // Registers itself under channel "3", which a zero-channel rig never uses, so no set attribute
  // clashes.
  auto standalone = std::make_unique<qvsdo::StandardAttribute<double>>(context, 1250001, 1.0);
  // The entry is removed before the attribute is destroyed, and destruction must still not throw.
  rig.registry.removeAttribute(rig.registry.findAttribute(1250001, "3"));
  EXPECT_NO_THROW(standalone.reset());
  EXPECT_FALSE(rig.registry.hasAttribute(1250001, "3"));
}

}  // namespace
