/*
 * Tests DependencyAttribute, which registers an attribute wrapper in an AttributeRegistry under
 * its id and channel and gives it a Desired and a Coerced vertex in the dependency graph. Sets
 * through the wrapper or the registry's public form mark Desired; the mark spreads to coercers,
 * Coerced, readers and the root, and the next resolve runs them and clears the wrapper's dirty
 * flag. The tests cover the typed paths for several value types, duplicate keys, construction that
 * fails part way, refused and failing sets, dirty-flag handling, enumerations set by number, and
 * NaN with and without a range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "AllocationCounter.h"
#include "DependencyDoubles.h"
#include "TestRootNode.h"
#include "atat/ActuallyNullRange.h"
#include "atat/AttributeRegistry.h"
#include "atat/NotSettable.h"
#include "errors/Exception.h"
#include "midt/DependencyAttribute.h"

namespace {

using qvtest::TestCoercer;
using qvtest::TestReader;
using qvtest::TestRootNode;

// The registry's third code; the duplicate-key test expects it.
constexpr int32_t kInternalError = static_cast<int32_t>(0xBFFA4001);

atat::AttributeRegistry makeRegistry() {
  return atat::AttributeRegistry(static_cast<int32_t>(0xBFFA000C), static_cast<int32_t>(0xBFFA0014),
                                 kInternalError);
}

// Reads the resolve-required flag of the vertex behind a participant.
bool marked(midt::DependencyEnabledInterface* vertex) {
  return static_cast<midt::Dependency*>(vertex->getDependency())->isResolveRequired();
}

// Two distinct values of each representative type: the default and another one.
template <class T>
struct Values;
template <>
struct Values<int32_t> {
  static int32_t first() { return 5; }
  static int32_t second() { return -7; }
};
template <>
struct Values<double> {
  static double first() { return 1.5; }
  static double second() { return -2.25; }
};
template <>
struct Values<std::string> {
  static std::string first() { return "abc"; }
  static std::string second() { return "Other text"; }
};
template <>
struct Values<qvsdo::TriggerType> {
  static qvsdo::TriggerType first() { return static_cast<qvsdo::TriggerType>(1); }
  static qvsdo::TriggerType second() { return static_cast<qvsdo::TriggerType>(4); }
};

// Each typed test gets its own registry, so ids can repeat across tests.
template <class T>
class DependencyAttributeTyped : public ::testing::Test {
 protected:
  atat::AttributeRegistry registry = makeRegistry();
};

using RepresentativeTypes = ::testing::Types<int32_t, double, std::string, qvsdo::TriggerType>;
TYPED_TEST_SUITE(DependencyAttributeTyped, RepresentativeTypes);

// The attribute lives in an inner scope, so its destruction can be checked against the registry
// afterwards.
TYPED_TEST(DependencyAttributeTyped, BuildRegistersLinksAndWithdraws) {
  using T = TypeParam;
  const T a = Values<T>::first();
  {
    midt::DependencyAttribute<T> attribute(1150001, "0", this->registry, a, nullptr, nullptr);
    ASSERT_TRUE(this->registry.hasAttribute(1150001, "0"));
    auto& registered = this->registry.findAttribute(1150001, "0");
    iattr::AttributeInterface<T>* wrapper = attribute.recruitErrorInfo();
    EXPECT_EQ(static_cast<iattr::AttributeBaseInterface*>(wrapper), &registered);
    // A newly built attribute starts dirty, and both of its vertices start marked, so the first
    // resolve coerces it.
    EXPECT_TRUE(registered.isDirty());
    EXPECT_EQ(wrapper->getDefaultValue(), a);

    EXPECT_EQ(attribute.getDesiredVertex()->name(), "1150001@0::Desired");
    EXPECT_EQ(attribute.getCoercedVertex()->name(), "1150001@0::Coerced");
    EXPECT_TRUE(marked(attribute.getDesiredVertex()));
    EXPECT_TRUE(marked(attribute.getCoercedVertex()));

    // Every recruiter answers the same pointer on every call, and the answers are the wrapper's.
    EXPECT_EQ(attribute.getDesiredVertex(), attribute.getDesiredVertex());
    EXPECT_EQ(attribute.recruitCoercedReader(),
              static_cast<iattr::CoercedReaderAccessibleInterface<T>*>(wrapper));
    EXPECT_EQ(attribute.recruitCoercedWriter(),
              static_cast<iattr::CoercedWriterAccessibleInterface<T>*>(wrapper));
    EXPECT_EQ(attribute.recruitDesiredReader(),
              static_cast<iattr::DesiredReaderAccessibleInterface<T>*>(wrapper));
    EXPECT_EQ(attribute.recruitDesiredWriter(),
              static_cast<iattr::DesiredWriterAccessibleInterface<T>*>(wrapper));
    auto* vertex = static_cast<midt::Dependency*>(attribute.getDesiredVertex()->getDependency());
    // At first only Coerced depends on Desired; builders add further dependents.
    EXPECT_EQ(vertex->dependents().size(), 1u);  // only the attribute's own Coerced vertex
  }
  EXPECT_FALSE(this->registry.hasAttribute(1150001, "0"));
}

TYPED_TEST(DependencyAttributeTyped, SetMarksAndResolveCoerces) {
  using T = TypeParam;
  const T a = Values<T>::first(), b = Values<T>::second();
  // A null channel registers under "", which is how getPublicAttribute finds it below.
  midt::DependencyAttribute<T> attribute(1250012, nullptr, this->registry, a, nullptr, nullptr);
  TestRootNode root;
  auto& coercer = root.make<TestCoercer<T>>(attribute);
  auto& reader = root.make<TestReader<T>>(attribute);

  root.resolve();
  EXPECT_EQ(coercer.runs, 1);
  EXPECT_EQ(reader.seen, std::vector<T>{a});
  auto& wrapper = *attribute.recruitErrorInfo();
  EXPECT_FALSE(static_cast<iattr::DirtyableInterface&>(wrapper).isDirty());

  // The exported set path: marks Desired, the coercer, Coerced, the reader and the root.
  this->registry.template getPublicAttribute<iattr::PublicFormT<T>>(1250012, "")
      .setValue(static_cast<iattr::PublicFormT<T>>(b));
  EXPECT_TRUE(static_cast<iattr::DirtyableInterface&>(wrapper).isDirty());
  EXPECT_TRUE(marked(attribute.getDesiredVertex()));
  EXPECT_TRUE(marked(&coercer));
  EXPECT_TRUE(marked(attribute.getCoercedVertex()));
  EXPECT_TRUE(marked(&reader));
  EXPECT_TRUE(root.isResolveRequired());

  root.resolve();
  EXPECT_EQ(coercer.runs, 2);
  EXPECT_EQ(wrapper.getCoercedValue(), b);
  EXPECT_EQ(reader.seen, (std::vector<T>{a, b}));
  EXPECT_FALSE(static_cast<iattr::DirtyableInterface&>(wrapper).isDirty());

  // Neither a coerced write nor a set of the same value by the same author marks anything.
  wrapper.setCoercedValue(a);
  wrapper.setValue(b);
  EXPECT_FALSE(root.isResolveRequired());
  EXPECT_FALSE(static_cast<iattr::DirtyableInterface&>(wrapper).isDirty());
  // An internal set of the same value changes the author: a change.
  wrapper.setDesiredValue(b);
  EXPECT_TRUE(root.isResolveRequired());
}

// Channel names compare without letter case, so "cH0" collides with "Ch0", and "ch0" finds the
// first attribute.
TEST(DependencyAttribute, DuplicateKeyLeavesTheFirstLinked) {
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<double> first(1150002, "Ch0", registry, 1.0, nullptr, nullptr);
  try {
    midt::DependencyAttribute<double> second(1150002, "cH0", registry, 2.0, nullptr, nullptr);
    FAIL() << "no error";
  } catch (const qverr::Exception& error) {
    EXPECT_EQ(error.code(), kInternalError);
    EXPECT_NE(std::string(error.json()).find("The attribute id was already added to the attribute registry."),
              std::string::npos);
  }
  // The failed second construction must leave the first entry registered and still wired: a public
  // set on it marks the root.
  auto& registered = registry.findAttribute(1150002, "ch0");
  EXPECT_EQ(&registered, static_cast<iattr::AttributeBaseInterface*>(first.recruitErrorInfo()));
  TestRootNode root;
  root.make<TestReader<double>>(first);
  root.resolve();
  registry.getPublicAttribute<double>(1150002, "Ch0").setValue(3.0);
  EXPECT_TRUE(root.isResolveRequired());
}

// Whichever allocation fails while it is built, the attribute leaves no registry entry behind
// (and, under the sanitizers, no leaked or dangling wrapper).
TEST(DependencyAttribute, AConstructionThatFailsPartWayWithdrawsItsEntry) {
  atat::AttributeRegistry registry = makeRegistry();
  // Both strings are long enough that copying them allocates, which adds allocation points for the
  // loop to fail.
  const char* channel = "a channel name too long for a short string";
  const std::string defaultValue(40, 'd');
  // Each pass allows one more allocation than the last. Every failure must leave no registry
  // entry, and the loop stops at the first complete build.
  for (long succeeding = 0;; ++succeeding) {
    SCOPED_TRACE(succeeding);
    std::unique_ptr<midt::DependencyAttribute<std::string>> attribute;
    qvtest::failAllocationAfter(succeeding);
    try {
      attribute = std::make_unique<midt::DependencyAttribute<std::string>>(1150009, channel, registry,
                                                                           defaultValue, nullptr, nullptr);
    } catch (const std::bad_alloc&) {
    }
    qvtest::failAllocationAfter(-1);
    EXPECT_EQ(registry.hasAttribute(1150009, channel), attribute != nullptr);
    if (attribute) break;
  }
}

// The destructor must tolerate its entry having been removed from the registry already.
TEST(DependencyAttribute, DestroyingAfterTheEntryWasRemovedRaisesNothing) {
  atat::AttributeRegistry registry = makeRegistry();
  auto attribute =
      std::make_unique<midt::DependencyAttribute<int32_t>>(1150003, "", registry, 0, nullptr, nullptr);
  registry.removeAttribute(*attribute->recruitErrorInfo());
  EXPECT_NO_THROW(attribute.reset());
}

// A refused set and a set whose after-set hook throws behave differently. The refused one throws
// before any change and marks nothing. The failing one restores the old desired value (1), yet
// leaves Desired marked, so the next resolve re-reads it.
TEST(DependencyAttribute, RefusedAndFailedSetsMarkAsTheirValuesChange) {
  struct FailingAfterSet : atat::NullSetter<int32_t> {
    void afterSet(iattr::AttributeInterface<int32_t>&) override {
      if (fail) throw std::runtime_error("afterSet");
    }
    bool fail = false;
  } failing;
  atat::NotSettable<int32_t> refusing(static_cast<int32_t>(0xBFFA000D));
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<int32_t> readOnly(1150004, "", registry, 1, nullptr, &refusing);
  midt::DependencyAttribute<int32_t> flaky(1150005, "", registry, 1, nullptr, &failing);
  TestRootNode root;
  root.make<TestReader<int32_t>>(readOnly);
  root.make<TestReader<int32_t>>(flaky);
  root.resolve();

  EXPECT_THROW(readOnly.recruitErrorInfo()->setValue(2), qverr::Exception);
  EXPECT_FALSE(marked(readOnly.getDesiredVertex()));

  failing.fail = true;
  EXPECT_THROW(flaky.recruitErrorInfo()->setValue(2), std::runtime_error);
  EXPECT_EQ(flaky.recruitErrorInfo()->getDesiredValue(), 1);
  EXPECT_TRUE(marked(flaky.getDesiredVertex()));
  EXPECT_TRUE(root.isResolveRequired());
}

// Clearing the dirty flag does not unmark Desired; only refreshResolveRequired, called after a
// resolve, reads the flag and clears the mark. The registry's setDirty(true) marks again through
// the wrapper.
TEST(DependencyAttribute, ClearedFlagLeavesTheVertexAndRefreshReadsTheFlag) {
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<bool> attribute(1150006, "", registry, false, nullptr, nullptr);
  auto& dirtyable = static_cast<iattr::DirtyableInterface&>(*attribute.recruitErrorInfo());
  TestRootNode root;
  root.make<TestReader<bool>>(attribute);
  root.resolve();

  dirtyable.setDirty(true);
  dirtyable.setDirty(false);
  EXPECT_TRUE(marked(attribute.getDesiredVertex()));
  root.resolve();
  attribute.refreshResolveRequired();
  EXPECT_FALSE(marked(attribute.getDesiredVertex()));
  registry.setDirty(true);  // the registry's set-all goes through the wrapper
  EXPECT_TRUE(root.isResolveRequired());
}

// With the actually-null range, an enumerated attribute takes any int32_t through the public form,
// even one such as 999 that no named value uses. The coercer runs again to handle it.
TEST(DependencyAttribute, EnumeratedAttributeTakesAnyNumberPublicly) {
  atat::AttributeRegistry registry = makeRegistry();
  midt::DependencyAttribute<qvsdo::TriggerSlope> slope(
      1250034, "", registry, static_cast<qvsdo::TriggerSlope>(1),
      &qvsdo::sharedActuallyNullRange<qvsdo::TriggerSlope>(), nullptr, nullptr);
  TestRootNode root;
  auto& coercer = root.make<TestCoercer<qvsdo::TriggerSlope>>(slope);
  root.resolve();
  registry.getPublicAttribute<int32_t>(1250034, "").setValue(999);
  root.resolve();
  EXPECT_EQ(static_cast<int32_t>(slope.recruitErrorInfo()->getCoercedValue()), 999);
  EXPECT_EQ(coercer.runs, 2);
}

// Without a range, NaN is refused with an error that names the attribute id. With the shared
// actually-null range, NaN is stored and read back as coerced.
TEST(DependencyAttribute, RangeFormsDifferForNaN) {
  atat::AttributeRegistry registry = makeRegistry();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  midt::DependencyAttribute<double> plain(1150007, "", registry, 0.0, nullptr, nullptr);
  midt::DependencyAttribute<double> settable(1150008, "", registry, 0.0,
                                             &qvsdo::sharedActuallyNullRange<double>(), nullptr, nullptr);
  try {
    plain.recruitErrorInfo()->setValue(nan);
    FAIL() << "NaN accepted";
  } catch (const qverr::Exception& error) {
    EXPECT_EQ(error.code(), static_cast<int32_t>(0xBFFA9126));
    EXPECT_NE(std::string(error.json()).find("1150007"), std::string::npos);
  }
  settable.recruitErrorInfo()->setValue(nan);
  EXPECT_TRUE(std::isnan(settable.recruitErrorInfo()->getCoercedValue()));
}

}  // namespace
