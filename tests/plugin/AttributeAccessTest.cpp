// The attribute exports over the generic bodies: channel-list expansion, agreement of the channels
// read, reads with a read option, the string buffer rules, resets, the frequency-response table
// and the simulation check, on the stand-in engine with a fake attribute handler.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineCalls.h"
#include "FakeAttributeHandler.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/APIAttributeGeneric.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

using namespace tarvixcommon;
using qvivi_test::Call;
using Strings = std::vector<std::string>;

constexpr ViStatus kDisagree = static_cast<ViStatus>(0xBFFA4028);
constexpr ViStatus kInvalidValue = static_cast<ViStatus>(0xBFFA0010);
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kUnknownAttribute = static_cast<ViStatus>(0xBFFA000C);
constexpr ViStatus kNotWritable = static_cast<ViStatus>(0xBFFA000D);
constexpr ViStatus kEngineError = static_cast<ViStatus>(0xBFFA4321);
constexpr ViStatus kWarning = 0x3FFA0005;
constexpr ViInt32 kChannelFlags = 0x4420;
// Never cached, so every engine read reaches the read callback.
constexpr ViInt32 kServedFlags = 0x4420 | 0x20;

// Each test picks which kind of attribute it exercises by one of these ids, all registered by the
// fixture.
constexpr ViAttr kChannelReal = 1150201;
constexpr ViAttr kSessionReal = 1150202;
constexpr ViAttr kServedInt32 = 1150203;
constexpr ViAttr kEngineInt32 = 1150204;
constexpr ViAttr kStreamInt32 = 1150205;
constexpr ViAttr kStreamOnChannels = 1150206;
constexpr ViAttr kChannelString = 1150207;
constexpr ViAttr kServedString = 1150208;
constexpr ViAttr kFailingReal = 1150209;

// The generic bodies of the operations the test device answers from its script.
class AccessDevice : public qvtest::TestDevice {
 public:
  ViStatus GetAttributeViInt32(ViSession vi, ViConstString channelName, ViAttr id, ViInt32* value) override {
    return cTarvixBasicImpl::GetAttributeViInt32(vi, channelName, id, value);
  }
  ViStatus SetAttributeViSession(ViSession vi, ViConstString channelName, ViAttr id,
                                 ViSession value) override {
    return cTarvixBasicImpl::SetAttributeViSession(vi, channelName, id, value);
  }
  ViStatus ResetAllAttributes(ViSession vi) override { return cTarvixBasicImpl::ResetAllAttributes(vi); }
};

// Write callback of kFailingReal: it refuses channel "1" with kEngineError and accepts every other
// channel name.
ViStatus failOnChannelOne(ViSession, ViSession, ViConstString channel, ViAttr, ViReal64) {
  return std::strcmp(channel, "1") == 0 ? kEngineError : 0;
}

class AttributeAccess : public qvtest::PluginSessionFixture {
 protected:
  AttributeAccess() : handler_(vi_) {
    // Replaces the fixture's device with one whose exports run the generic bodies; the old object
    // is deleted first.
    delete device_;
    device_ = new AccessDevice;
    // The plug-in's exports find the device through this attribute, so the pointer is stored as
    // cTarvixBase*, the type they read back.
    EXPECT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_CPP_CLASS_PTR, kOptionDriver,
                                     static_cast<cTarvixBase*>(device_)),
              0);
    // The handler is installed before any attribute whose callbacks look it up is registered.
    EXPECT_EQ(installAttributeHandler(vi_, &handler_), 0);
    // "P2PStreams" gets a single instance, "default", which is what a blank list expands to in
    // ListExpansion.
    EXPECT_EQ(Ivi_BuildRepCapTable(vi_, "P2PStreams", "default"), 0);
    EXPECT_EQ(
        Ivi_AddAttributeViReal64(vi_, kChannelReal, "CH_R64", 0, kChannelFlags, nullptr, nullptr, nullptr, 0),
        0);
    EXPECT_EQ(Ivi_AddAttributeViReal64(vi_, kSessionReal, "SES_R64", 0, 0x4020, nullptr, nullptr, nullptr, 0),
              0);
    // Reads and writes of kServedInt32 go through the handler callbacks, which reach the
    // FakeAttributeHandler.
    EXPECT_EQ(Ivi_AddAttributeViInt32(vi_, kServedInt32, "SERVED", 0, kServedFlags, readViInt32Callback,
                                      writeViInt32Callback, nullptr),
              0);
    EXPECT_EQ(
        Ivi_AddAttributeViInt32(vi_, kEngineInt32, "ENGINE", 0, kChannelFlags, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViInt32(vi_, "P2PStreams", kStreamInt32, "STREAM", 0, 0x4020, nullptr,
                                              nullptr, nullptr),
              0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViInt32(vi_, "P2PStreams", kStreamOnChannels, "STREAM_CH", 0,
                                              kChannelFlags, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(Ivi_AddAttributeViString(vi_, kChannelString, "CH_STR", "", kChannelFlags, nullptr, nullptr),
              0);
    EXPECT_EQ(Ivi_AddAttributeViString(vi_, kServedString, "SERVED_STR", "", kServedFlags,
                                       readViStringCallback, writeViStringCallback),
              0);
    // kFailingReal has only a write callback, failOnChannelOne, so its sets can fail per channel.
    EXPECT_EQ(Ivi_AddAttributeViReal64(vi_, kFailingReal, "FAILING", 0, kChannelFlags, nullptr,
                                       failOnChannelOne, nullptr, 0),
              0);
  }

  // Position in the engine call log; engineCallArguments given this position looks only at calls
  // made after it.
  size_t mark() const { return qvivi_test::calls().size(); }

  qvtest::FakeAttributeHandler handler_;
};

TEST_F(AttributeAccess, ChannelsMustAgree) {
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0,1", kChannelReal, 2.5), 0);
  ViReal64 value = 0;
  // Both channels hold 2.5, so the read of "0,1" agrees and returns it.
  EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0,1", kChannelReal, &value), 0);
  EXPECT_EQ(value, 2.5);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "1", kChannelReal, 3.5), 0);
  EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0,1", kChannelReal, &value), kDisagree);
  // The channels are read in list order and the last one read is what remains in value, here
  // channel 1's 3.5.
  EXPECT_EQ(value, 3.5);
  EXPECT_EQ(errorInfo().primary, kDisagree);
  // NaN is not equal to itself.
  const ViReal64 nan = std::numeric_limits<ViReal64>::quiet_NaN();
  // Set through the engine directly, so both channels hold NaN and still disagree.
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, "0,1", kChannelReal, 0, nan), 0);
  EXPECT_EQ(TarvixSub_GetAttributeViReal64(vi_, "0,1", kChannelReal, &value), kDisagree);

  ViInt32 number = 0;
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "1", kEngineInt32, 4), 0);
  EXPECT_EQ(TarvixSub_GetAttributeViInt32(vi_, "1,0", kEngineInt32, &number), kDisagree);
  // Read as "1,0", channel 0 comes last, so value ends as 0 although channel 1 holds 4.
  EXPECT_EQ(number, 0);
}

TEST_F(AttributeAccess, TextsAreComparedOnlyInABuffer) {
  ASSERT_EQ(TarvixSub_SetAttributeViString(vi_, "0", kChannelString, "same"), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViString(vi_, "1", kChannelString, "same"), 0);
  ViChar text[16] = {};
  EXPECT_EQ(TarvixSub_GetAttributeViString(vi_, "0,1", kChannelString, sizeof text, text), 0);
  EXPECT_STREQ(text, "same");
  ASSERT_EQ(TarvixSub_SetAttributeViString(vi_, "1", kChannelString, "sameX"), 0);
  EXPECT_EQ(TarvixSub_GetAttributeViString(vi_, "0,1", kChannelString, sizeof text, text), kDisagree);
  // As with numbers, the buffer holds the last channel's text, "sameX" from channel 1.
  EXPECT_STREQ(text, "sameX");
  // A size query answers the first channel's size.
  EXPECT_EQ(TarvixSub_GetAttributeViString(vi_, "0,1", kChannelString, 0, nullptr), 5);
}

TEST_F(AttributeAccess, ListExpansion) {
  // Flag 0x400 makes the list a channel list whatever the repeated capability.
  size_t from = mark();
  ViInt32 value = 0;
  // The read fails, but the engine call log shows that it was still asked for "0" as a channel
  // name.
  EXPECT_LT(TarvixSub_GetAttributeViInt32(vi_, "0", kStreamOnChannels, &value), 0);
  // The engine was asked for channel "0" of it (besides the channel count the parser reads).
  const std::string read = std::to_string(vi_) + ",\"0\"," + std::to_string(kStreamOnChannels) + ",1,";
  const auto reads = qvtest::engineCallArguments(Call::Ivi_GetAttributeViInt32, from);
  ASSERT_FALSE(reads.empty());
  // rfind with start 0 tests for a prefix: session, quoted "0", the id and 1, with the value
  // argument left free.
  EXPECT_EQ(reads.back().rfind(read, 0), 0u) << reads.back();

  // Without it, a "P2PStreams" attribute names its instances; a blank list names them all.
  from = mark();
  // The blank list becomes the one instance "default", in a single engine set.
  EXPECT_EQ(TarvixSub_SetAttributeViInt32(vi_, "", kStreamInt32, 6), 0);
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_SetAttributeViInt32, from),
            Strings{std::to_string(vi_) + ",\"default\"," + std::to_string(kStreamInt32) + ",1,6"});
  // "0" is no instance of "P2PStreams", so the set fails.
  EXPECT_LT(TarvixSub_SetAttributeViInt32(vi_, "0", kStreamInt32, 6), 0);

  // A session-wide attribute gets the list as it stands, in one call, and its refusal.
  from = mark();
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViReal64, kEngineError);
  // The refusal of the single call with the whole list "0,1" is returned as it stands.
  EXPECT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0,1", kSessionReal, 1.0), kEngineError);
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_SetAttributeViReal64, from),
            Strings{std::to_string(vi_) + ",\"0,1\"," + std::to_string(kSessionReal) + ",1,1"});
}

TEST_F(AttributeAccess, SetStopsAtTheFirstFailingChannel) {
  // Channel 0 is written first and keeps 7; channel 1 is refused and stays at its default of 0.
  EXPECT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0,1", kFailingReal, 7.0), kEngineError);
  ViReal64 value = 0;
  EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, "0", kFailingReal, 0, &value), 0);
  EXPECT_EQ(value, 7.0);
  EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, "1", kFailingReal, 0, &value), 0);
  EXPECT_EQ(value, 0.0);
  // Checks run the same walk with the engine's check.
  const size_t from = mark();
  EXPECT_EQ(TarvixSub_CheckAttributeViReal64(vi_, "0,1", kChannelReal, 1.0), 0);
  // One engine check per channel in the list: two for "0,1".
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_CheckAttributeViReal64, from).size(), 2u);
}

TEST_F(AttributeAccess, ReadOptionsOfInt32) {
  handler_.setNumber("0", kServedInt32, 12);
  ASSERT_EQ(TarvixSub_SetAttributeViInt32(vi_, "0", kEngineInt32, 3), 0);
  ViInt32 value = 0;
  // A handler-served attribute sends the read option on to the handler's options read, as the log
  // shows.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViInt32(vi_, "0", kServedInt32, 1, &value), 0);
  EXPECT_EQ(value, 12);
  EXPECT_EQ(handler_.log().back(),
            "GetAttributeWithOptionsInt32(\"0\"," + std::to_string(kServedInt32) + ",1)");
  handler_.clearLog();

  // Not served by the handler: 1 reads the engine, 2 is refused unrecorded.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViInt32(vi_, "0", kEngineInt32, 1, &value), 0);
  EXPECT_EQ(value, 3);
  // Option 2 on an attribute the handler does not serve is refused with kInvalidValue, no error is
  // recorded, and the handler is not called.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViInt32(vi_, "0", kEngineInt32, 2, &value), kInvalidValue);
  EXPECT_EQ(errorInfo().primary, 0);
  EXPECT_TRUE(handler_.log().empty());

  // This form records the handler's warning and the failed callback query.
  handler_.script("GetAttributeWithOptionsInt32", kWarning);
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViInt32(vi_, "0", kServedInt32, 1, &value), kWarning);
  EXPECT_EQ(errorInfo().primary, kWarning);
  // 1159999 is registered nowhere, so the engine refuses it, and this form records that as the
  // session's error.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViInt32(vi_, "0", 1159999, 0, &value), kUnknownAttribute);
  EXPECT_EQ(errorInfo().primary, kUnknownAttribute);
}

TEST_F(AttributeAccess, ReadOptionsOfTheOtherTypes) {
  ViReal64 real = 0;
  // The Real64 form refuses option 2 the same way as Int32.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViReal64(vi_, "0", kChannelReal, 2, &real), kInvalidValue);
  ViInt64 wide = 0;
  // The plug-in records nothing of its own; the engine's refusal is the error information.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViInt64(vi_, "0", 1159999, 0, &wide), kUnknownAttribute);
  const ErrorInfo unknown = errorInfo();
  EXPECT_EQ(unknown.primary, kUnknownAttribute);
  EXPECT_EQ(unknown.elaboration, "");
  ViSession session = 0;
  ASSERT_EQ(Ivi_AddAttributeViSession(vi_, 1150299, "SES", 0, kChannelFlags, nullptr, nullptr), 0);
  // The Session form refuses option 2 but reads option 1 from the engine; this attribute has no
  // callbacks, so the handler stays out of both.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViSession(vi_, "0", 1150299, 2, &session), kInvalidValue);
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViSession(vi_, "0", 1150299, 1, &session), 0);
  EXPECT_TRUE(handler_.log().empty());
}

TEST_F(AttributeAccess, StringBuffers) {
  ViChar buffer[16] = "untouched";
  // A null buffer with a nonzero size is refused and recorded against parameter 5 with elaboration
  // 3092.
  EXPECT_EQ(TarvixSub_GetAttributeViString(vi_, "0", kChannelString, 10, nullptr), kNullPointer);
  const auto info = errorInfo();
  EXPECT_EQ(info.primary, kNullPointer);
  EXPECT_EQ(info.secondary, Ivi_ParamPositionError(5));
  EXPECT_EQ(info.elaboration, elaboration(3092));
  ASSERT_EQ(TarvixSub_SetAttributeViString(vi_, "0", kChannelString, "abc"), 0);
  // A size of 0 with no buffer is a query: "abc" needs 4 bytes with its terminator.
  EXPECT_EQ(TarvixSub_GetAttributeViString(vi_, "0", kChannelString, 0, nullptr), 4);

  handler_.setText("0", kServedString, "from the device");
  // "from the device" is 15 characters, so 16 bytes are needed.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViString(vi_, "0", kServedString, 1, 0, nullptr), 16);
  // Size 0 with a buffer still only answers the size and leaves the buffer untouched.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViString(vi_, "0", kServedString, 1, 0, buffer), 16);
  EXPECT_STREQ(buffer, "untouched");
  // Through the options form a null buffer with a nonzero size is answered with the needed size
  // instead of kNullPointer.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViString(vi_, "0", kServedString, 1, sizeof buffer + 1, nullptr),
            16);
  // A 16-byte buffer takes the text exactly, and option 7 reaches the handler unrefused.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViString(vi_, "0", kServedString, 7, sizeof buffer, buffer), 0);
  EXPECT_STREQ(buffer, "from the device");
  // The engine-held kChannelString does not accept option 7.
  EXPECT_EQ(TarvixSub_GetAttributeWithOptionsViString(vi_, "0", kChannelString, 7, sizeof buffer, buffer),
            kInvalidValue);
}

TEST_F(AttributeAccess, ResetThroughTheAttributeObjects) {
  auto* object = new tAPIAttributeR64(vi_, 1150301, "Channel");
  // The attribute object registers itself with the engine under "Channel", with 1.5 as its
  // default.
  ASSERT_EQ(device_->AddAPIAttribute(vi_, object), 0);
  ASSERT_EQ(object->registerWithDefault("R", 1.5, nullptr, nullptr, nullptr, 0), 0);
  ASSERT_EQ(TarvixSub_SetAttributeViReal64(vi_, "0,1", 1150301, 4.0), 0);
  // Resetting channel "1" returns only that channel to the default; channel 0 keeps 4.0.
  EXPECT_EQ(TarvixSub_ResetAttribute(vi_, "1", 1150301), 0);
  ViReal64 value = 0;
  Ivi_GetAttributeViReal64(vi_, "0", 1150301, 0, &value);
  EXPECT_EQ(value, 4.0);
  Ivi_GetAttributeViReal64(vi_, "1", 1150301, 0, &value);
  EXPECT_EQ(value, 1.5);
  // A blank channel list resets every channel.
  EXPECT_EQ(TarvixSub_ResetAttribute(vi_, "", 1150301), 0);
  Ivi_GetAttributeViReal64(vi_, "0", 1150301, 0, &value);
  EXPECT_EQ(value, 1.5);

  // No object was added for 1150300, so the reset is refused and the refusal recorded.
  EXPECT_EQ(TarvixSub_ResetAttribute(vi_, "", 1150300), kUnknownAttribute);
  EXPECT_EQ(errorInfo().primary, kUnknownAttribute);
  ASSERT_EQ(object->addFlags(0x10), 0);
  // After flag 0x10 is added, the reset is refused with kNotWritable.
  EXPECT_EQ(TarvixSub_ResetAttribute(vi_, "0", 1150301), kNotWritable);
}

TEST_F(AttributeAccess, ResetAllWalksInStoredOrder) {
  // Added in this order: a protected one, one whose engine attribute is missing, a plain one.
  auto* protectedOne = new tAPIAttributeR64(vi_, 1150303, nullptr);
  auto* missing = new tAPIAttributeR64(vi_, 1150302, nullptr);
  auto* plain = new tAPIAttributeR64(vi_, 1150304, nullptr);
  for (auto* object : {protectedOne, missing, plain}) ASSERT_EQ(device_->AddAPIAttribute(vi_, object), 0);
  ASSERT_EQ(protectedOne->registerWithDefault("P", 1.0, nullptr, nullptr, nullptr, 0), 0);
  // Flag 0x04 is what marks this object as protected, and Reset All passes over it without error.
  ASSERT_EQ(protectedOne->addFlags(0x04), 0);
  ASSERT_EQ(plain->registerWithDefault("Q", 2.0, nullptr, nullptr, nullptr, 0), 0);
  ASSERT_EQ(Ivi_SetAttributeViReal64(vi_, nullptr, 1150304, 1, 9.0), 0);

  // The second object has no engine attribute yet, so Reset All fails there and never reaches the
  // plain one, which keeps 9.0.
  EXPECT_EQ(TarvixSub_ResetAllAttributes(vi_), kUnknownAttribute);
  ViReal64 value = 0;
  Ivi_GetAttributeViReal64(vi_, nullptr, 1150304, 0, &value);
  EXPECT_EQ(value, 9.0);

  ASSERT_EQ(missing->registerWithDefault("M", 3.0, nullptr, nullptr, nullptr, 0), 0);
  // Once all three are registered, the walk gets through, and the plain attribute returns to its
  // default of 2.0.
  EXPECT_EQ(TarvixSub_ResetAllAttributes(vi_), 0);
  Ivi_GetAttributeViReal64(vi_, nullptr, 1150304, 0, &value);
  EXPECT_EQ(value, 2.0);
}

TEST_F(AttributeAccess, FrequencyResponseTable) {
  float values[5] = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
  // A count of 4 writes entries 0 to 3 only.
  EXPECT_EQ(TarvixSub_CalGetFREeprom(vi_, 4, values), 0);
  uint32_t first = 0;
  std::memcpy(&first, &values[0], sizeof first);
  // The first entry is compared by bit pattern, so no float rounding can make the test pass.
  EXPECT_EQ(first, 0x3F800000u);
  EXPECT_EQ(values[1], 0.0f);
  EXPECT_EQ(values[3], 0.0f);
  // Entry 4 lies past the count and keeps its 7.0.
  EXPECT_EQ(values[4], 7.0f);
  float untouched = 7.0f;
  // A count of 0 writes nothing.
  EXPECT_EQ(TarvixSub_CalGetFREeprom(vi_, 0, &untouched), 0);
  EXPECT_EQ(untouched, 7.0f);
}

TEST_F(AttributeAccess, SimulationCheck) {
  // The fixture's session simulates.
  EXPECT_EQ(checkSimulateAttribute(vi_, "", 1050005, 1), 0);
  // On a simulating session, setting 0 is refused and recorded with elaboration 3089.
  EXPECT_EQ(checkSimulateAttribute(vi_, "", 1050005, 0), static_cast<ViStatus>(0xBFFA0062));
  auto info = errorInfo();
  EXPECT_EQ(info.primary, static_cast<ViStatus>(0xBFFA0062));
  EXPECT_EQ(info.elaboration, elaboration(3089));

  ViSession real = 0;
  // A second session opened with simulation off.
  ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "Simulate=0", &real), 0);
  // On it, setting 1 is refused instead, with elaboration 3090.
  EXPECT_EQ(checkSimulateAttribute(real, "", 1050005, 1), static_cast<ViStatus>(0xBFFA0062));
  EXPECT_EQ(errorInfo(real).elaboration, elaboration(3090));
  // Installed on the engine's attribute, it guards every set.
  ASSERT_EQ(Ivi_SetAttrCheckCallbackViBoolean(real, 1050005, checkSimulateAttribute), 0);
  EXPECT_EQ(Ivi_SetAttributeViBoolean(real, nullptr, 1050005, 0, 1), static_cast<ViStatus>(0xBFFA0062));
  // Setting 0 agrees with the session and passes the check.
  EXPECT_EQ(Ivi_SetAttributeViBoolean(real, nullptr, 1050005, 0, 0), 0);
  Ivi_Dispose(real);
}

}  // namespace
