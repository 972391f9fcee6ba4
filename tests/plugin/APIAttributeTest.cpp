// The API attribute objects on the stand-in engine: registration, reset, the reset walk's step and
// the save and restore of the user's values, for the kinds and the two decorators.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "EngineCalls.h"
#include "FakeAttributeHandler.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "plugin/APIAttributeDecorators.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/APIAttributeString.h"
#include "plugin/AttributeHandlerCallbacks.h"

namespace {

using namespace tarvixcommon;
using qvivi_test::Call;

// Status values the tests expect back from the attribute objects; kEngineError is also what the
// failing callbacks below return.
constexpr ViStatus kNotWritable = static_cast<ViStatus>(0xBFFA000D);
constexpr ViStatus kOutOfMemory = static_cast<ViStatus>(0xBFFF003C);
constexpr ViStatus kEngineError = static_cast<ViStatus>(0xBFFA4321);
constexpr ViAttr kId = 1150100;
// Passed as the flags argument of the engine setters; tests use kUser where the user's authorship
// matters and kDriver where a value must not count as set by the user.
constexpr ViInt32 kUser = 1;
constexpr ViInt32 kDriver = 4;

class APIAttribute : public qvtest::PluginSessionFixture {
 protected:
  // Builds a P2PStreams capability whose only name is "default"; the Channel names "0" and "1" are
  // used without being built here.
  APIAttribute() { EXPECT_EQ(Ivi_BuildRepCapTable(vi_, "P2PStreams", "default"), 0); }

  // Read helpers start from -1, so a read that leaves the output untouched shows as a wrong value
  // as well as a failed status.
  ViReal64 real(const char* channel) {
    ViReal64 value = -1;
    EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, channel, kId, 0, &value), 0);
    return value;
  }
  ViInt32 int32(const char* channel) {
    ViInt32 value = -1;
    EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, channel, kId, 0, &value), 0);
    return value;
  }
  bool setByUser(const char* channel) { return Ivi_AttributeWasSetByUser(vi_, channel, kId) != 0; }
  void setReal(const char* channel, ViReal64 value, ViInt32 flags = kUser) {
    ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, channel, kId, flags, value), 0);
  }
  // A per-channel double without a default, its values kept by the engine.
  std::unique_ptr<tAPIAttributeR64> channelReal() {
    auto object = std::make_unique<tAPIAttributeR64>(vi_, kId, "Channel");
    EXPECT_EQ(object->registerWithCallbacks("R64", nullptr, nullptr, nullptr, nullptr, 0), 0);
    return object;
  }
  // The number of engine calls recorded so far, used as the starting point for engineCallArguments
  // and for call counts after an action.
  size_t mark() const { return qvivi_test::calls().size(); }
};

// Each kind and capability setting gives its own flags. A kind with a capability name differs from
// the same kind without one by 0x400, and the address kind differs from the other kinds by 0x18.
TEST_F(APIAttribute, RegistrationFlags) {
  const struct {
    std::unique_ptr<iAPIAttributeTypeless> object;
    ViInt32 flags;
  } cases[] = {
      {std::make_unique<tAPIAttributeI32>(vi_, 1, "Channel"), 0x4420},
      {std::make_unique<tAPIAttributeI32>(vi_, 2, nullptr), 0x4020},
      {std::make_unique<tAPIAttributeR64>(vi_, 3, "P2PStreams"), 0x4020},
      {std::make_unique<tAPIAttributeString>(vi_, 4, "Channel"), 0x4420},
      {std::make_unique<tAPIAttributeAddr>(vi_, 5, "Channel"), 0x4438},
      {std::make_unique<tAPIAttributeAddr>(vi_, 6, nullptr), 0x4038},
  };
  for (const auto& c : cases) EXPECT_EQ(c.object->registrationFlags(), c.flags) << c.object->getId();

  // The engine receives them.
  tAPIAttributeAddr address(vi_, kId, nullptr);
  // Registration hands the engine the same flags computed above.
  EXPECT_EQ(address.registerWithCallbacks("ADDR", nullptr, nullptr, nullptr), 0);
  ViInt32 flags = 0;
  EXPECT_EQ(Ivi_GetAttributeFlags(vi_, kId, &flags), 0);
  EXPECT_EQ(flags, 0x4038);
}

TEST_F(APIAttribute, RegisterWithCallbacksKeepsTheResetCallback) {
  // The handler is installed before registration, so that resetInstance reaches it through
  // resetAttributeCallback and the call appears in its log.
  qvtest::FakeAttributeHandler handler(vi_);
  ASSERT_EQ(installAttributeHandler(vi_, &handler), 0);
  tAPIAttributeI32 object(vi_, kId, "Channel");
  const size_t from = mark();
  EXPECT_EQ(object.registerWithCallbacks("I32", readViInt32Callback, writeViInt32Callback,
                                         resetAttributeCallback, nullptr),
            0);
  const auto adds = qvtest::engineCallArguments(Call::Ivi_AddRepeatedAttributeViInt32, from);
  ASSERT_EQ(adds.size(), 1u);
  // Default 0, the object's flags.
  EXPECT_EQ(adds[0].substr(0, adds[0].find(",0x")),
            std::to_string(vi_) + ",\"Channel\"," + std::to_string(kId) + ",\"I32\",0,17440");
  EXPECT_EQ(object.resetInstance("1", kUser), 0);
  ASSERT_FALSE(handler.log().empty());
  EXPECT_EQ(handler.log().back(), "ResetAttribute(\"1\"," + std::to_string(kId) + ")");
  // The engine's refusal of a second registration is the result.
  tAPIAttributeI32 twice(vi_, kId, "Channel");
  EXPECT_LT(twice.registerWithCallbacks("I32", nullptr, nullptr, nullptr, nullptr), 0);
}

// After the user's 3, resetInstance writes the default 25 back with exactly one set call, whose
// flags argument is 5, and the attribute no longer counts as set by the user.
TEST_F(APIAttribute, RegisterWithDefaultWritesItBackOnReset) {
  tAPIAttributeI32 object(vi_, kId, nullptr);
  EXPECT_EQ(object.registerWithDefault("I32", 25, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(int32(nullptr), 25);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kId, kUser, 3), 0);
  const size_t from = mark();
  EXPECT_EQ(object.resetInstance(nullptr, kUser), 0);
  EXPECT_EQ(int32(nullptr), 25);
  EXPECT_FALSE(setByUser(nullptr));
  // Written as the driver's own value.
  const auto sets = qvtest::engineCallArguments(Call::Ivi_SetAttributeViInt32, from);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0], std::to_string(vi_) + ",null," + std::to_string(kId) + ",5,25");
}

// write starts non-null, so the null the engine returns for the write callback is visible.
TEST_F(APIAttribute, RegisterReadOnlyHasNoWriteCallback) {
  tAPIAttributeBool object(vi_, kId, "Channel");
  EXPECT_EQ(object.registerReadOnly("BOOL", readViBooleanCallback), 0);
  ViAddr read = nullptr;
  ViAddr write = reinterpret_cast<ViAddr>(1);
  EXPECT_EQ(Ivi_GetAttrCallback(vi_, kId, 13, 1, &read), 0);
  EXPECT_EQ(Ivi_GetAttrCallback(vi_, kId, 13, 2, &write), 0);
  EXPECT_EQ(read, reinterpret_cast<ViAddr>(readViBooleanCallback));
  EXPECT_EQ(write, nullptr);
}

// A null default is stored as the empty string, and resetIfNeeded writes "" once the user has
// changed the value.
TEST_F(APIAttribute, StringDefaultGivenAsNoneIsEmpty) {
  tAPIAttributeString object(vi_, kId, nullptr);
  EXPECT_EQ(object.registerWithDefault("STR", nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, nullptr, kId, kUser, "changed"), 0);
  EXPECT_EQ(object.resetIfNeeded(), 0);
  ViChar text[16] = "x";
  EXPECT_EQ(Ivi_GetAttributeViString(vi_, nullptr, kId, 0, sizeof text, text), 0);
  EXPECT_STREQ(text, "");
  ASSERT_FALSE(qvtest::engineCallArguments(Call::Ivi_SetAttributeViString, 0).empty());
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_SetAttributeViString, 0).back(),
            std::to_string(vi_) + ",null," + std::to_string(kId) + ",4,\"\"");
}

// Each of the two flag bits, added one at a time, makes resetInstance fail with kNotWritable and
// keeps the value. resetIfNeeded skips the attribute and leaves the error info at 0. Once the bit
// is removed, the reset writes the default of 0.
TEST_F(APIAttribute, ProtectedAttributesAreNotReset) {
  auto object = channelReal();
  setReal("0", 2.0);
  for (const ViInt32 bits : {0x10, 0x04}) {
    ASSERT_EQ(object->addFlags(bits), 0);
    EXPECT_EQ(object->resetInstance("0", kUser), kNotWritable);
    EXPECT_EQ(errorInfo().primary, kNotWritable);
    EXPECT_EQ(real("0"), 2.0);
    // The reset walk passes over it silently.
    EXPECT_EQ(object->resetIfNeeded(), 0);
    EXPECT_EQ(errorInfo().primary, 0);
    EXPECT_EQ(real("0"), 2.0);
    ASSERT_EQ(object->removeFlags(bits), 0);
  }
  EXPECT_EQ(object->resetInstance("0", kUser), 0);
  EXPECT_EQ(real("0"), 0.0);
}

TEST_F(APIAttribute, ResetIfNeeded) {
  // A session-wide attribute with a default is reset though the user never set it.
  tAPIAttributeR64 withDefault(vi_, kId + 1, nullptr);
  ASSERT_EQ(withDefault.registerWithDefault("DEF", 1.5, nullptr, nullptr, nullptr, 0), 0);
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, kId + 1, kDriver, 9.0), 0);
  EXPECT_EQ(withDefault.resetIfNeeded(), 0);
  ViReal64 value = 0;
  EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, nullptr, kId + 1, 0, &value), 0);
  EXPECT_EQ(value, 1.5);

  // Without a default: untouched while nobody set it, every channel reset once one was.
  auto object = channelReal();
  // A value set by the driver does not count, so nothing is reset. A single user-set channel then
  // sends both channels back to 0 and clears the user mark.
  setReal("0", 5.0, kDriver);
  EXPECT_EQ(object->resetIfNeeded(), 0);
  EXPECT_EQ(real("0"), 5.0);
  setReal("1", 7.0);
  EXPECT_EQ(object->resetIfNeeded(), 0);
  EXPECT_EQ(real("0"), 0.0);
  EXPECT_EQ(real("1"), 0.0);
  EXPECT_FALSE(setByUser("1"));
}

// The composite does not reset itself: resetIfNeeded records exactly one engine call,
// Ivi_ResetAttribute for this attribute. Its restore records no engine call at all, so the user's
// 6 stays.
TEST_F(APIAttribute, CompositeOnlyHandsTheResetToTheEngine) {
  tAPIAttributeComposite<tAPIAttributeR64> composite(vi_, kId, nullptr);
  ASSERT_EQ(composite.registerWithDefault("COMPOSITE", 0.0, nullptr, nullptr, nullptr, 0), 0);
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, kId, kUser, 4.0), 0);
  size_t from = mark();
  EXPECT_EQ(composite.resetIfNeeded(), 0);
  const auto calls = qvivi_test::calls();
  ASSERT_EQ(calls.size(), from + 1);
  EXPECT_EQ(calls[from].call, Call::Ivi_ResetAttribute);
  EXPECT_EQ(calls[from].arguments, std::to_string(vi_) + ",null," + std::to_string(kId));

  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, kId, kUser, 4.0), 0);
  from = mark();
  EXPECT_EQ(composite.saveUserValues(kUser), 0);
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, kId, kUser, 6.0), 0);
  from = mark();
  EXPECT_EQ(composite.restoreUserValues(kUser, 1), 0);
  EXPECT_EQ(qvivi_test::calls().size(), from);
  EXPECT_EQ(real(nullptr), 6.0);
}

// Values are saved per channel and written back to the same channels. A restore does not discard
// the saved list, so a second restore again makes two set calls.
TEST_F(APIAttribute, SavedValuesComeBackByPosition) {
  auto object = channelReal();
  setReal("0", 2.0);
  setReal("1", 3.0);
  EXPECT_EQ(object->saveUserValues(kUser), 0);
  setReal("0", 8.0);
  setReal("1", 9.0);
  EXPECT_EQ(object->restoreUserValues(kUser, 1), 0);
  EXPECT_EQ(real("0"), 2.0);
  EXPECT_EQ(real("1"), 3.0);
  // A restore keeps what was saved: a second one writes the same values.
  setReal("0", 8.0);
  const size_t from = mark();
  EXPECT_EQ(object->restoreUserValues(kUser, 1), 0);
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_SetAttributeViReal64, from).size(), 2u);
  EXPECT_EQ(real("0"), 2.0);
}

TEST_F(APIAttribute, NothingSavedAndSetSince) {
  // Only the driver had set a value when the save ran, so nothing is saved. With resetWhenUnsaved
  // the later restore resets every channel; without it, both channels stay as they are. The
  // attribute is deleted at the end of each pass so the next pass can register it again.
  for (const ViBoolean resetWhenUnsaved : {1, 0}) {
    auto object = channelReal();
    setReal("1", 4.0, kDriver);
    EXPECT_EQ(object->saveUserValues(kUser), 0);
    EXPECT_TRUE(object->hasNoSavedValues());
    setReal("0", 6.0);
    EXPECT_EQ(object->restoreUserValues(kUser, resetWhenUnsaved), 0);
    // Reset when unsaved: every channel back to its default.
    EXPECT_EQ(real("0"), resetWhenUnsaved != 0 ? 0.0 : 6.0);
    EXPECT_EQ(real("1"), resetWhenUnsaved != 0 ? 0.0 : 4.0);
    object.reset();
    ASSERT_EQ(Ivi_DeleteAttribute(vi_, kId), 0);
  }
}

// With nothing saved, the restore makes no engine call at all, even with the reset argument set.
TEST_F(APIAttribute, RestoreWithoutSaveWritesNothing) {
  auto object = channelReal();
  setReal("0", 6.0);
  const size_t from = mark();
  EXPECT_EQ(object->restoreUserValues(kUser, 1), 0);
  EXPECT_EQ(qvivi_test::calls().size(), from);
  // Cleared values count as never saved.
  EXPECT_EQ(object->saveUserValues(kUser), 0);
  EXPECT_EQ(object->clearSavedValues(), 0);
  EXPECT_EQ(object->restoreUserValues(kUser, 1), 0);
  EXPECT_EQ(real("0"), 6.0);
}

// The 301-character value on channel 1 is saved and restored whole; the 400-byte buffer has room
// for it and its terminator.
TEST_F(APIAttribute, LongTextIsSavedWhole) {
  tAPIAttributeString object(vi_, kId, "Channel");
  ASSERT_EQ(object.registerWithCallbacks("STR", nullptr, nullptr, nullptr), 0);
  const std::string text(300, 'q');
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "1", kId, kUser, (text + "!").c_str()), 0);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "0", kId, kUser, "short"), 0);
  EXPECT_EQ(object.saveUserValues(kUser), 0);
  ASSERT_EQ(Ivi_SetAttributeViString(vi_, "1", kId, kUser, "changed"), 0);
  EXPECT_EQ(object.restoreUserValues(kUser, 1), 0);
  std::vector<ViChar> buffer(400);
  EXPECT_EQ(Ivi_GetAttributeViString(vi_, "1", kId, 0, static_cast<ViInt32>(buffer.size()), buffer.data()),
            0);
  EXPECT_EQ(std::string(buffer.data()), text + "!");
  EXPECT_EQ(Ivi_GetAttributeViString(vi_, "0", kId, 0, static_cast<ViInt32>(buffer.size()), buffer.data()),
            0);
  EXPECT_STREQ(buffer.data(), "short");
}

// The decorator keeps who set the value. A driver-set 3 comes back through an invalidate for all
// channels followed by a set with flags 5, and it stays not set by the user.
TEST_F(APIAttribute, AuthorshipSurvivesSaveAndRestore) {
  tAPIAttributeAuthFlag<tAPIAttributeI32> object(vi_, kId);
  ASSERT_EQ(object.registerWithDefault("TRIGGER_TYPE", 1, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kId, kDriver, 3), 0);
  EXPECT_EQ(object.saveUserValues(kUser), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kId, kDriver, 2), 0);
  const size_t from = mark();
  EXPECT_EQ(object.restoreUserValues(kUser, 1), 0);
  EXPECT_EQ(int32(nullptr), 3);
  EXPECT_FALSE(setByUser(nullptr));
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_InvalidateAttribute, from),
            std::vector<std::string>{std::to_string(vi_) + ",\"IVI_ALL_CHANNELS\"," + std::to_string(kId)});
  ASSERT_FALSE(qvtest::engineCallArguments(Call::Ivi_SetAttributeViInt32, from).empty());
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_SetAttributeViInt32, from).back(),
            std::to_string(vi_) + ",null," + std::to_string(kId) + ",5,3");

  // Set by the user since, and not to be reset: left as it is.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kId, kUser, 7), 0);
  EXPECT_EQ(object.restoreUserValues(kUser, 0), 0);
  EXPECT_EQ(int32(nullptr), 7);

  // Set by the user when saved: the plain path.
  EXPECT_EQ(object.saveUserValues(kUser), 0);
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, nullptr, kId, kUser, 8), 0);
  EXPECT_EQ(object.restoreUserValues(kUser, 1), 0);
  // Restore brings back 7, the value saved before the 8 was written, and the user mark stays.
  EXPECT_EQ(int32(nullptr), 7);
  EXPECT_TRUE(setByUser(nullptr));
}

// Fails the write or read of channel 1.
ViStatus failOnChannelOne(ViSession, ViSession, ViConstString channel, ViAttr, ViReal64) {
  return std::string(channel) == "1" ? kEngineError : 0;
}
// Fills the value before checking the channel, so channel 0 reads 1.0 while channel 1's read
// fails.
ViStatus failReadOnChannelOne(ViSession, ViSession, ViConstString channel, ViAttr, ViReal64* value) {
  *value = 1.0;
  return std::string(channel) == "1" ? kEngineError : 0;
}

// Channel 1's read fails during the walk, and nothing read before the failure is kept.
TEST_F(APIAttribute, FailedSaveKeepsNothing) {
  tAPIAttributeR64 object(vi_, kId, "Channel");
  ASSERT_EQ(object.registerWithCallbacks("R64", failReadOnChannelOne, nullptr, nullptr, nullptr, 0), 0);
  setReal("0", 2.0);
  EXPECT_EQ(object.saveUserValues(kUser), kEngineError);
  EXPECT_TRUE(object.hasNoSavedValues());
}

// The instance lookup and read that come before the first append are repeated with logging off,
// and their allocations are counted. failAllocationAfter then lets exactly that many succeed, so
// the append is the first allocation to fail.
TEST_F(APIAttribute, ListThatCannotGrowIsRecorded) {
  auto object = channelReal();
  setReal("0", 2.0);
  // The first value is appended after one instance lookup and one read.
  qvivi_test::setLogging(false);
  const long before = qvtest::allocationCount();
  ViConstString name = nullptr;
  ViReal64 value = 0;
  Ivi_GetNthRepCapName(vi_, "Channel", 1, &name);
  Ivi_GetAttributeViReal64(vi_, "0", kId, kUser, &value);
  qvtest::failAllocationAfter(qvtest::allocationCount() - before);
  const ViStatus status = object->saveInstanceValues(kUser);
  qvtest::failAllocationAfter(-1);
  qvivi_test::setLogging(true);
  EXPECT_EQ(status, kOutOfMemory);
  EXPECT_EQ(errorInfo().primary, kOutOfMemory);
  EXPECT_TRUE(object->hasNoSavedValues());

  tAPIAttributeString text(vi_, kId + 1, nullptr);
  qvtest::failAllocationAfter(0);
  // The default is longer than the string's own room, so setting it has to allocate, and failing
  // the first allocation gives kOutOfMemory.
  EXPECT_EQ(text.setDefaultValue("a default too long for the string's own room"), kOutOfMemory);
  qvtest::failAllocationAfter(-1);
  EXPECT_EQ(errorInfo().primary, kOutOfMemory);
}

TEST_F(APIAttribute, FailedRestoreKeepsTheChannelsBefore) {
  tAPIAttributeR64 object(vi_, kId, "Channel");
  ASSERT_EQ(object.registerWithCallbacks("R64", nullptr, failOnChannelOne, nullptr, nullptr, 0), 0);
  // Channel 1 cannot be written, so it keeps 0.
  setReal("0", 2.0);
  EXPECT_EQ(object.saveUserValues(kUser), 0);
  setReal("0", 5.0);
  // The restore fails on channel 1's write, yet channel 0, written before it, already has its
  // saved 2.0 back.
  EXPECT_EQ(object.restoreUserValues(kUser, 1), kEngineError);
  EXPECT_EQ(real("0"), 2.0);
}

// A failed channel-name lookup ends both walks with the engine's error. wasSetByUserOnAnyInstance
// sets its output to 0 although it started at 1.
TEST_F(APIAttribute, FailedInstanceLookupEndsTheWalk) {
  auto object = channelReal();
  qvivi_test::setNextResult(Call::Ivi_GetNthRepCapName, kEngineError);
  EXPECT_EQ(object->resetAllInstances(kUser), kEngineError);
  ViBoolean any = 1;
  qvivi_test::setNextResult(Call::Ivi_GetNthRepCapName, kEngineError);
  EXPECT_EQ(object->wasSetByUserOnAnyInstance(&any), kEngineError);
  EXPECT_EQ(any, 0);
}

}  // namespace
