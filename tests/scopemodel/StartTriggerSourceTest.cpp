/*
 * Tests the mapped start-trigger source attribute (id 1150053): each set also writes the int32
 * attribute 5011 as a desired value and leaves the session unverified. A reset restores the
 * source's default but leaves attribute 5011 alone. When writing 5011 fails because it is missing
 * or registered with the wrong type, the set raises that registry's error and the source keeps its
 * previous value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RaisedError.h"
#include "ScopeRig.h"
#include "atat/Attribute.h"

namespace {

using scopetest::ScopeRig;

// Expected results: the empty string, VAL_NO_SOURCE and VAL_IMMEDIATE give 4, VAL_SW_TRIG_FUNC
// gives 5, and PFI names and lower-case "val_immediate" give 2.
TEST(StartTriggerSource, EverySetWritesTheStartTriggerType) {
  ScopeRig rig;
  struct Case {
    const char* source;
    int32_t type;
  };
  const Case cases[] = {
      {"VAL_PFI_1", 2},     {"VAL_SW_TRIG_FUNC", 5}, {"", 4},     {"val_immediate", 2},
      {"VAL_NO_SOURCE", 4}, {"VAL_IMMEDIATE", 4},    {"PFI0", 2},
  };
  auto& source = rig.attribute<std::string>(1150053);
  for (const Case& c : cases) {
    // Commits first, so the unverified check below can only come from this set.
    rig.policies.transition.commit();
    source.setValue(c.source);
    EXPECT_EQ(rig.attribute<int32_t>(5011).getDesiredValue(), c.type) << c.source;
    EXPECT_EQ(rig.policies.transition.getState(), kSessionStateUnverified);
  }
}

TEST(StartTriggerSource, AResetKeepsTheTypeOfTheLastSet) {
  ScopeRig rig;
  rig.attribute<std::string>(1150053).setValue("VAL_SW_TRIG_FUNC");
  rig.policies.transition.commit();
  // The reset leaves attribute 5011 at 5, whereas setting VAL_IMMEDIATE directly would write 4.
  rig.registry.findAttribute(1150053, nullptr).reset();
  EXPECT_EQ(rig.attribute<std::string>(1150053).getDesiredValue(), "VAL_IMMEDIATE");
  EXPECT_EQ(rig.attribute<int32_t>(5011).getDesiredValue(), 5);
  EXPECT_EQ(rig.policies.transition.getState(), kSessionStateUnverified);
}

TEST(StartTriggerSource, AFailedTypeWriteRestoresTheSource) {
  struct Case {
    const char* name;
    bool registerTypeAsText;
    int32_t code;
  };
  for (const Case& c :
       {Case{"missing", false, scopetest::kNotFound}, Case{"text", true, scopetest::kWrongType}}) {
    SCOPED_TRACE(c.name);
    // Zero channels; the rig only supplies the transition policy here.
    ScopeRig rig(0);
    // A source of its own, with the start-trigger type missing or of the wrong type.
    atat::AttributeRegistry registry(scopetest::kNotFound, scopetest::kWrongType, scopetest::kInternalError);
    qvsdo::MappedPolicyPair policies(&rig.policies.transition, &registry);
    std::unique_ptr<atat::Attribute<std::string>> type;
    if (c.registerTypeAsText) {
      type =
          std::make_unique<atat::Attribute<std::string>>(5011, nullptr, false, "", nullptr, nullptr, nullptr);
      registry.addAttribute(*type);
    }
    qvsdo::MappedAttribute source({&registry, &policies, nullptr}, 1150053, "VAL_IMMEDIATE");
    auto& registered = registry.findAttribute(1150053, nullptr);
    auto& typed = registry.getPublicAttribute<std::string>(1150053, nullptr);

    EXPECT_EQ(qvtest::raised([&] { typed.setValue("VAL_PFI_1"); }).code, c.code);
    EXPECT_EQ(typed.getDesiredValue(), "VAL_IMMEDIATE");
    EXPECT_EQ(source.recruitCoercedReader()->getCoercedValue(), "VAL_IMMEDIATE");
    EXPECT_FALSE(registered.isSetByUser());
    // Removed so the registry no longer lists `type`, which is declared after the registry and
    // destroyed first.
    if (type) registry.removeAttribute(*type);
  }
}

}  // namespace
