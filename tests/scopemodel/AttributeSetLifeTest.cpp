/*
 * Checks that a ScopeSessionAttributes registers and withdraws its keys as a whole. forEachKey
 * enumerates every key of a two-channel set in construction order. secondSet builds another set
 * over the rig's registry and collaborators to provoke clashes with keys already registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AttributeCatalogue.h"
#include "RaisedError.h"
#include "ScopeRig.h"
#include "atat/Attribute.h"

namespace {

using scopetest::ScopeRig;

std::unique_ptr<qvsdo::ScopeSessionAttributes> secondSet(ScopeRig& rig) {
  return std::make_unique<qvsdo::ScopeSessionAttributes>(rig.registry, rig.policies.accessors, rig.mapped, 2,
                                                         rig.defaults, rig.hardware);
}

TEST(AttributeSetLife, DestroyingTheSetWithdrawsEveryAttribute) {
  ScopeRig rig;
  // Destroying the set must remove every key, so lookups then raise kNotFound.
  rig.set.reset();
  scopetest::forEachKey([&](int32_t id, const char* channel) {
    EXPECT_FALSE(rig.registry.hasAttribute(id, channel)) << id;
    EXPECT_EQ(qvtest::raised([&] { rig.registry.findAttribute(id, channel); }).code, scopetest::kNotFound)
        << id;
  });
}

TEST(AttributeSetLife, ASecondSetOverTheSameRegistryFailsAtTheFirstIdentifier) {
  ScopeRig rig;
  std::vector<iattr::AttributeBaseInterface*> before;
  scopetest::forEachKey(
      [&](int32_t id, const char* channel) { before.push_back(&rig.registry.findAttribute(id, channel)); });

  // The error is expected to name 1150077 as the duplicated id.
  const auto refused = qvtest::raised([&] { secondSet(rig); });
  EXPECT_EQ(refused.code, scopetest::kInternalError);
  EXPECT_NE(refused.orderedData.find("The attribute id was already added to the attribute registry."),
            std::string::npos);
  EXPECT_NE(refused.orderedData.find("1150077"), std::string::npos);

  // forEachKey visits keys in the same order both times, so index pairs each key with its earlier
  // pointer.
  size_t index = 0;
  scopetest::forEachKey([&](int32_t id, const char* channel) {
    EXPECT_EQ(&rig.registry.findAttribute(id, channel), before[index++]) << id;
  });
  // The first set's attributes still work after the failed build.
  rig.attribute<double>(1250001, "1").setValue(5.0);
  EXPECT_EQ(rig.attribute<double>(1250001, "1").getDesiredValue(), 5.0);
}

// Registers a squatter under one key, so building a set must fail and leave no other key of the
// set registered.
TEST(AttributeSetLife, AFailureHalfwayLeavesNothingOfTheSetRegistered) {
  struct Key {
    int32_t id;
    const char* channel;
  };
  // Taken keys in a late group and in the second channel record.
  for (const Key& taken : {Key{1150097, nullptr}, Key{1150377, "1"}}) {
    SCOPED_TRACE(taken.id);
    ScopeRig rig;
    // Drops the rig's own set, so only the squatter can clash.
    rig.set.reset();
    atat::Attribute<bool> squatter(static_cast<uint32_t>(taken.id), taken.channel, false, false, nullptr,
                                   nullptr, nullptr);
    rig.registry.addAttribute(squatter);

    EXPECT_EQ(qvtest::raised([&] { secondSet(rig); }).code, scopetest::kInternalError);
    scopetest::forEachKey([&](int32_t id, const char* channel) {
      if (id != taken.id) {
        EXPECT_FALSE(rig.registry.hasAttribute(id, channel)) << id;
      }
    });
    EXPECT_EQ(&rig.registry.findAttribute(taken.id, taken.channel), &squatter);
    // Removed before the stack-owned squatter goes out of scope.
    rig.registry.removeAttribute(squatter);
  }
}

}  // namespace
