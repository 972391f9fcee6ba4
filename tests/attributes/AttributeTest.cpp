/*
 * Tests atat::Attribute, the value that tracks a desired value, a coerced value, a default, an
 * authorship and a dirty flag. A typed suite runs the same checks over five value types, with
 * Sample giving each type a default and a different value. A RecordingSetter records the hook
 * order and can throw from a chosen hook. Authorship starts as default, becomes internal through
 * setDesiredValue and user through setValue, and goes back to default on reset. A throwing hook or
 * range restores the values and authorship. The untyped tests pin the error description, equality,
 * enumeration casts and the coerced writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "AttributeDoubles.h"
#include "atat/ActuallyNullRange.h"
#include "atat/Attribute.h"
#include "RaisedError.h"
#include "errors/Exception.h"

namespace {

using qvtest::RecordingSetter;
using qvtest::ScriptedRange;
using Hooks = std::vector<std::string>;

constexpr uint32_t kId = 1150001;

// A default and another value of each type.
template <class T>
struct Sample;
template <>
struct Sample<bool> {
  static bool initial() { return false; }
  static bool other() { return true; }
};
template <>
struct Sample<int32_t> {
  static int32_t initial() { return 5; }
  static int32_t other() { return -7; }
};
template <>
struct Sample<double> {
  static double initial() { return 1.5; }
  static double other() { return 2.25; }
};
template <>
struct Sample<std::string> {
  static std::string initial() { return "Channel"; }
  // At 41 characters this value is longer than the small-string buffer of common standard
  // libraries, so restoring it copies heap-held text.
  static std::string other() { return "a longer text than fits in a short string"; }
};
template <>
struct Sample<qvsdo::TriggerSlope> {
  static qvsdo::TriggerSlope initial() { return static_cast<qvsdo::TriggerSlope>(0); }
  // Both enumeration values are made by cast, and the tests only need them to differ.
  static qvsdo::TriggerSlope other() { return static_cast<qvsdo::TriggerSlope>(3); }
};

template <class T>
class AttributeTyped : public ::testing::Test {
 protected:
  T initial = Sample<T>::initial();
  T other = Sample<T>::other();
  RecordingSetter<T> setter;
  // Members are built in declaration order, so initial and setter must stay above attribute, which
  // takes both in its constructor.
  atat::Attribute<T> attribute{kId, "CH1", false, initial, nullptr, nullptr, &setter};
};

using ValueTypes = ::testing::Types<bool, int32_t, double, std::string, qvsdo::TriggerSlope>;
TYPED_TEST_SUITE(AttributeTyped, ValueTypes);

TYPED_TEST(AttributeTyped, NewAttributeReadsItsDefaultEverywhere) {
  // The channel argument is null here, and the attribute then reports an empty channel name.
  atat::Attribute<TypeParam> a(kId, nullptr, false, this->initial, nullptr, nullptr, nullptr);
  EXPECT_EQ(a.getValue(), this->initial);
  EXPECT_EQ(a.getDesiredValue(), this->initial);
  EXPECT_EQ(a.getCoercedValue(), this->initial);
  EXPECT_EQ(a.getDefaultValue(), this->initial);
  EXPECT_EQ(a.getAuthorship(), kAttributeAuthorshipDefault);
  EXPECT_FALSE(a.isSetByUser());
  EXPECT_FALSE(a.isSetInternally());
  EXPECT_FALSE(a.isDirty());
  EXPECT_STREQ(a.getChannelName(), "");
  EXPECT_EQ(a.getAttribute(), static_cast<iattr::AttributeInterface<TypeParam>*>(&a));
}

// A set that does not change the value still runs both hooks each time, but leaves the dirty flag
// clear and the authorship user.
TYPED_TEST(AttributeTyped, SettingTheCurrentValueAgainRunsTheHooksAndChangesNothing) {
  auto& a = this->attribute;
  a.setValue(this->other);
  EXPECT_EQ(a.getDesiredValue(), this->other);
  EXPECT_EQ(a.getCoercedValue(), this->other);
  EXPECT_TRUE(a.isSetByUser());
  EXPECT_TRUE(a.isDirty());

  a.setDirty(false);
  a.setValue(this->other);
  EXPECT_FALSE(a.isDirty());
  EXPECT_EQ(a.getAuthorship(), kAttributeAuthorshipUser);
  EXPECT_EQ(this->setter.hooks, (Hooks{"beforeSet", "afterSet", "beforeSet", "afterSet"}));
}

TYPED_TEST(AttributeTyped, TheUserTakesOverAnInternallySetValue) {
  auto& a = this->attribute;
  // An internal set marks the authorship internal and runs no setter hooks.
  a.setDesiredValue(this->other);
  EXPECT_TRUE(a.isSetInternally());
  EXPECT_TRUE(this->setter.hooks.empty());

  a.setDirty(false);
  // The value is the same but the authorship moves from internal to user, and the attribute is
  // marked dirty all the same.
  a.setValue(this->other);
  EXPECT_TRUE(a.isSetByUser());
  EXPECT_TRUE(a.isDirty());
}

TYPED_TEST(AttributeTyped, ResetReturnsToTheDefault) {
  auto& a = this->attribute;
  // A reset at the default still runs both reset hooks but marks nothing dirty; after a user set,
  // the reset restores the default value and authorship and marks the attribute dirty.
  a.reset();
  EXPECT_FALSE(a.isDirty());
  EXPECT_EQ(this->setter.hooks, (Hooks{"beforeReset", "afterReset"}));

  a.setValue(this->other);
  a.setDirty(false);
  a.reset();
  EXPECT_EQ(a.getDesiredValue(), this->initial);
  EXPECT_EQ(a.getCoercedValue(), this->initial);
  EXPECT_EQ(a.getAuthorship(), kAttributeAuthorshipDefault);
  EXPECT_TRUE(a.isDirty());
}

TYPED_TEST(AttributeTyped, ARefusingFirstHookLeavesEverythingAsItWas) {
  auto& a = this->attribute;
  // The throw from beforeSet comes before any change, so afterSet never runs and the attribute
  // stays clean.
  this->setter.actions["beforeSet"] = [] { throw std::runtime_error("refused"); };
  EXPECT_THROW(a.setValue(this->other), std::runtime_error);
  EXPECT_EQ(a.getDesiredValue(), this->initial);
  EXPECT_EQ(a.getAuthorship(), kAttributeAuthorshipDefault);
  EXPECT_FALSE(a.isDirty());
  EXPECT_EQ(this->setter.hooks, (Hooks{"beforeSet"}));
}

// Whatever a late hook throws, the values and authorship come back and the attribute ends dirty.
TYPED_TEST(AttributeTyped, AFailingSecondHookRestoresTheAttribute) {
  // A raised library error, a standard exception and a thrown int cover every kind of exception
  // the set must roll back through.
  const std::vector<std::function<void()>> throwers = {
      [] { qverr_raise(static_cast<int32_t>(0xBFFA4009), "errorDeviceIsRunning", "test", 1); },
      [] { throw std::runtime_error("late"); },
      [] { throw 42; },
  };
  for (size_t i = 0; i < throwers.size(); ++i) {
    SCOPED_TRACE(i);
    RecordingSetter<TypeParam> setter;
    atat::Attribute<TypeParam> a(kId, "CH1", false, this->initial, nullptr, nullptr, &setter);
    // The attribute starts internal with other and clean, so the set to initial has a value and an
    // authorship to undo.
    a.setDesiredValue(this->other);
    a.setDirty(false);
    setter.actions["afterSet"] = throwers[i];
    bool thrown = false;
    try {
      a.setValue(this->initial);
    } catch (...) {
      thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(a.getDesiredValue(), this->other);
    EXPECT_EQ(a.getCoercedValue(), this->other);
    EXPECT_EQ(a.getAuthorship(), kAttributeAuthorshipInternal);
    EXPECT_TRUE(a.isDirty());
  }
}

// The public form of each type is reached by dynamic_cast from the base interface, and a set
// through it counts as a user set.
TYPED_TEST(AttributeTyped, ThePublicInterfaceAndTheDefaultInfoAreReachableByCast) {
  using Public = iattr::PublicFormT<TypeParam>;
  auto& a = this->attribute;
  iattr::AttributeBaseInterface& base = a;
  auto* api = dynamic_cast<iattr::PublicAPIAttributeInterface<Public>*>(&base);
  ASSERT_NE(api, nullptr);
  api->setValue(static_cast<Public>(this->other));
  EXPECT_EQ(a.getDesiredValue(), this->other);
  EXPECT_TRUE(a.isSetByUser());
  EXPECT_EQ(api->getValue(), static_cast<Public>(this->other));
  EXPECT_EQ(api->getDesiredValue(), static_cast<Public>(this->other));

  auto* defaults = dynamic_cast<iattr::DefaultInfoInterface<TypeParam>*>(&base);
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->getDefaultValue(), this->initial);
}

TYPED_TEST(AttributeTyped, KeepsItsOwnCopyOfTheChannelName) {
  std::unique_ptr<atat::Attribute<TypeParam>> a;
  {
    std::string channel = "Channel" + std::to_string(2);
    a = std::make_unique<atat::Attribute<TypeParam>>(kId, channel.c_str(), false, this->initial, nullptr,
                                                     nullptr, nullptr);
    // The text the pointer referred to is overwritten before the string dies at the end of the
    // scope, so a kept pointer would read x's or freed memory.
    channel.assign(64, 'x');
  }
  EXPECT_STREQ(a->getChannelName(), "Channel2");
}

// The example of a failed set: a NaN refused by the shared null range.
TEST(Attribute, NaNIsRefusedAndTheAttributeRestored) {
  // No range is given, so the refusal comes from the shared null range.
  atat::Attribute<double> a(1150010, "CH1", false, 1.0, nullptr, nullptr, nullptr);
  a.setDesiredValue(2.0);
  a.setDirty(false);
  const auto error = qvtest::raised([&] { a.setValue(std::numeric_limits<double>::quiet_NaN()); });
  ASSERT_TRUE(error.thrown);
  EXPECT_EQ(error.code, static_cast<int32_t>(0xBFFA9126));
  EXPECT_EQ(error.constant, "errorCode");
  EXPECT_EQ(error.file, "atat/ranges/NullRange");
  // The file and line are matched exactly, so moving the raise inside the range breaks this
  // expectation.
  EXPECT_EQ(error.line, 82);
  EXPECT_EQ(error.component, "qv7391API");
  // The range's own usage and comment come first; the attribute then appends its identifier and
  // its channel name.
  EXPECT_EQ(
      error.orderedData,
      R"([{"type":"usage","usage":"kUsageTypeInvalidInput","value":"NaN","value_type":"float"},)"
      R"({"type":"comment","comment":"The input value is not a number."},)"
      R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":1150010,"value_type":"uint32_t"},)"
      R"({"type":"usage","usage":"kUsageTypeChannelName","value":"CH1","value_type":"string"}])");
  // The set fails, yet the old values and the internal authorship come back and the flag ends
  // dirty.
  EXPECT_EQ(a.getDesiredValue(), 2.0);
  EXPECT_EQ(a.getCoercedValue(), 2.0);
  EXPECT_EQ(a.getAuthorship(), kAttributeAuthorshipInternal);
  EXPECT_TRUE(a.isDirty());
}

TEST(Attribute, CoercionErrorsOfADeviceWideAttributeCarryOnlyTheIdentifier) {
  ScriptedRange<int32_t> range;
  range.fail = [] {
    qverr_raise(-1, "errorCode", "range", 1, [](qverr_JsonCursor& c) { c.addComment("from the range"); });
  };
  // The channel is null, so the description gets the identifier but no channel-name entry.
  atat::Attribute<int32_t> a(7, nullptr, false, 0, &range, nullptr, nullptr);
  const auto error = qvtest::raised([&] { a.setValue(1); });
  EXPECT_EQ(error.orderedData,
            R"([{"type":"comment","comment":"from the range"},)"
            R"({"type":"usage","usage":"kUsageTypeAttributeIdentifier","value":7,"value_type":"uint32_t"}])");
  EXPECT_EQ(a.getDesiredValue(), 0);
}

TEST(Attribute, ARangeThrowingAnythingRestoresTheAttribute) {
  ScriptedRange<int32_t> range;
  range.fail = [] { throw 3; };
  atat::Attribute<int32_t> a(7, nullptr, false, 0, &range, nullptr, nullptr);
  // The int reaches the caller unchanged; the default authorship is restored and the attribute
  // still ends dirty.
  EXPECT_THROW(a.setValue(1), int);
  EXPECT_EQ(a.getDesiredValue(), 0);
  EXPECT_EQ(a.getCoercedValue(), 0);
  EXPECT_EQ(a.getAuthorship(), kAttributeAuthorshipDefault);
  EXPECT_TRUE(a.isDirty());
}

// The set operation's equality is plain: no tolerance, NaN always differs, letter case counts.
TEST(Attribute, ChangeIsDecidedByPlainEquality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double current, next;
    bool changed;
  };
  // 0.0 and -0.0 compare equal, so nothing is marked; NaN never equals itself, so it is marked;
  // the spacing of doubles near 1 is about 2.2e-16, so 1.0 + 1e-15 is a different value and is
  // marked.
  for (const Case& c : {Case{0.0, -0.0, false}, Case{nan, nan, true}, Case{1.0, 1.0 + 1e-15, true}}) {
    SCOPED_TRACE(c.next);
    // The shared actually-null range lets NaN through, unlike the default null range that refuses
    // it above.
    atat::Attribute<double> a(1, nullptr, false, 0.0, &qvsdo::sharedActuallyNullRange<double>(), nullptr,
                              nullptr);
    a.setValue(c.current);
    a.setDirty(false);
    a.setValue(c.next);
    EXPECT_EQ(a.isDirty(), c.changed);
  }
  atat::Attribute<std::string> text(1, nullptr, false, "abc", nullptr, nullptr, nullptr);
  text.setValue("abc");
  text.setDirty(false);
  text.setValue("ABC");
  EXPECT_TRUE(text.isDirty());
}

TEST(Attribute, AnEnumerationTakesAnyNumberThroughThePublicInterface) {
  atat::Attribute<qvsdo::TriggerSlope> a(1250001, nullptr, false, static_cast<qvsdo::TriggerSlope>(1),
                                         nullptr, nullptr, nullptr);
  iattr::AttributeBaseInterface& base = a;
  auto& api = dynamic_cast<iattr::PublicAPIAttributeInterface<int32_t>&>(base);
  // The public form of the enumeration is int32_t, and 12345 is stored by cast without any check
  // against the enumerators.
  api.setValue(12345);
  EXPECT_EQ(a.getDesiredValue(), static_cast<qvsdo::TriggerSlope>(12345));
  EXPECT_EQ(api.getValue(), 12345);
  // Its default is typed by the enumeration, not by the public form.
  EXPECT_EQ(dynamic_cast<iattr::DefaultInfoInterface<int32_t>*>(&base), nullptr);
}

TEST(Attribute, TheCoercedWriterLeavesTheDirtyFlagAndFeedsTheNextRead) {
  atat::Attribute<int32_t> a(1, nullptr, false, 0, nullptr, nullptr, nullptr);
  // Only the coerced value changes: the next read returns 9, while the desired value stays 0 and
  // the flag stays clear.
  a.setCoercedValue(9);
  EXPECT_FALSE(a.isDirty());
  EXPECT_EQ(a.getValue(), 9);
  EXPECT_EQ(a.getDesiredValue(), 0);
}

}  // namespace
