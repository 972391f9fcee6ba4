// The engine callbacks of handler-served attributes, the per-channel reads with a read option and
// the installation of the handler, on the stand-in engine with a fake handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineCalls.h"
#include "FakeAttributeHandler.h"
#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "ivibinding/DriverAttributes.h"
#include "plugin/AttributeHandlerCallbacks.h"
#include "plugin/PluginStatus.h"
#include "plugin/TarvixSub.h"

namespace {

using namespace tarvixcommon;
using qvivi_test::Call;
using Log = std::vector<std::string>;

constexpr ViStatus kInternal = static_cast<ViStatus>(0xBFFA4001);
constexpr ViStatus kDeviceError = static_cast<ViStatus>(0xBFFA4321);
constexpr ViStatus kWarning = 0x3FFA0005;
constexpr ViStatus kLookupWarning = 0x3FFA0007;
// Never cached, so every engine read reaches the read callback.
constexpr ViInt32 kFlags = 0x20;
constexpr ViAttr kInt32 = 1150001;
constexpr ViAttr kInt64 = 1150002;
constexpr ViAttr kReal64 = 1150003;
constexpr ViAttr kBoolean = 1150004;
constexpr ViAttr kString = 1150005;
constexpr ViAttr kSession = 1150006;
// Registered without callbacks: the engine keeps the value.
constexpr ViAttr kEngineOnly = 1150007;

// Builds the fake handler's log prefix for a call: quoted(1150001, "1") gives ("1",1150001, and
// callers append any arguments and the closing bracket.
std::string quoted(ViAttr id, const char* channel) {
  return std::string("(\"") + channel + "\"," + std::to_string(id);
}

class AttributeHandler : public qvtest::PluginSessionFixture {
 protected:
  // The handler is installed first. All attributes except kString are repeated over "Channel";
  // kSession and kEngineOnly get no callbacks, so the engine answers them.
  AttributeHandler() : handler_(vi_) {
    EXPECT_EQ(installAttributeHandler(vi_, &handler_), 0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViInt32(vi_, "Channel", kInt32, "I32", 0, kFlags, readViInt32Callback,
                                              writeViInt32Callback, nullptr),
              0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViInt64(vi_, "Channel", kInt64, "I64", 0, kFlags, readViInt64Callback,
                                              writeViInt64Callback, nullptr),
              0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViReal64(vi_, "Channel", kReal64, "R64", 0, kFlags,
                                               readViReal64Callback, writeViReal64Callback, nullptr, 0),
              0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViBoolean(vi_, "Channel", kBoolean, "BOOL", 0, kFlags,
                                                readViBooleanCallback, writeViBooleanCallback),
              0);
    EXPECT_EQ(Ivi_AddAttributeViString(vi_, kString, "STR", "", kFlags, readViStringCallback,
                                       writeViStringCallback),
              0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViSession(vi_, "Channel", kSession, "SES", 0, kFlags, nullptr, nullptr),
              0);
    EXPECT_EQ(Ivi_AddRepeatedAttributeViInt32(vi_, "Channel", kEngineOnly, "ENG", 0, kFlags, nullptr, nullptr,
                                              nullptr),
              0);
  }

  void clearAnchor() {
    // Stores null in the anchor, with the same option that installation uses, so that every later
    // lookup finds no handler.
    ASSERT_EQ(Ivi_SetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR, 4, nullptr), 0);
  }
  // Every way in that needs the handler answers `status` and leaves `recorded` as the session's
  // error; none reaches the handler. `before` runs ahead of each.
  void expectNoHandler(ViStatus status, ViStatus recorded, const std::function<void()>& before = {});

  qvtest::FakeAttributeHandler handler_;
};

TEST_F(AttributeHandler, InstallRegistersTheHiddenAnchor) {
  const auto adds = qvtest::engineCallArguments(Call::Ivi_AddAttributeViAddr);
  ASSERT_FALSE(adds.empty());
  // The add call is compared whole: session, anchor id, name and its flags.
  EXPECT_EQ(adds.back(), std::to_string(vi_) + ",1100139,\"TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR\",0,24,0,0");
  const auto stores = qvtest::engineCallArguments(Call::Ivi_SetAttributeViAddr);
  ASSERT_FALSE(stores.empty());
  // The store is compared without its last argument, the pointer, whose printed value changes from
  // run to run.
  EXPECT_EQ(stores.back().substr(0, stores.back().rfind(',')), std::to_string(vi_) + ",null,1100139,4");
  ViAddr stored = nullptr;
  EXPECT_EQ(Ivi_GetAttributeViAddr(vi_, nullptr, TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR, 0, &stored), 0);
  // Compared as AttributeHandlerInterface*, the type that was stored, whose address can differ
  // from that of the fake object itself.
  EXPECT_EQ(stored, static_cast<AttributeHandlerInterface*>(&handler_));
}

TEST_F(AttributeHandler, InstallDropsWarningsAndReturnsErrors) {
  ViSession other = 0;
  ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "", &other), 0);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViAddr, kWarning);
  // A warning from storing the anchor is dropped, and installation returns 0.
  EXPECT_EQ(installAttributeHandler(other, &handler_), 0);
  // Registered twice: the engine refuses.
  EXPECT_LT(installAttributeHandler(other, &handler_), 0);
  Ivi_Dispose(other);
  // A fresh session, so that the failure below comes from the scripted store and not from a second
  // registration.
  ASSERT_EQ(Ivi_SpecificDriverNew("Tarvix7391", "", &other), 0);
  qvivi_test::setNextResult(Call::Ivi_SetAttributeViAddr, kDeviceError);
  EXPECT_EQ(installAttributeHandler(other, &handler_), kDeviceError);
  Ivi_Dispose(other);
}

TEST_F(AttributeHandler, EngineReadReachesTheHandlerOnce) {
  handler_.setNumber("1", kInt32, 42);
  ViInt32 value = 0;
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, "1", kInt32, 0, &value), 0);
  EXPECT_EQ(value, 42);
  // One engine read makes exactly one handler call, because the attribute is never cached.
  EXPECT_EQ(handler_.log(), Log{"GetAttributeInt32" + quoted(kInt32, "1") + ")"});

  // The handler's warning stays out of the engine; its error reaches it.
  handler_.script("GetAttributeInt32", kWarning);
  // The engine callback drops the handler's warning and returns 0.
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, "1", kInt32, 0, &value), 0);
  handler_.script("GetAttributeInt32", kDeviceError);
  EXPECT_EQ(Ivi_GetAttributeViInt32(vi_, "1", kInt32, 0, &value), kDeviceError);
}

TEST_F(AttributeHandler, EveryTypeReadsAndWritesThroughTheHandler) {
  EXPECT_EQ(Ivi_SetAttributeViInt32(vi_, "0", kInt32, 0, -7), 0);
  // 1LL << 40 is 1099511627776, the number expected in the log, which shows that the write keeps
  // all 64 bits.
  EXPECT_EQ(Ivi_SetAttributeViInt64(vi_, "0", kInt64, 0, 1LL << 40), 0);
  EXPECT_EQ(Ivi_SetAttributeViReal64(vi_, "1", kReal64, 0, 2.5), 0);
  EXPECT_EQ(Ivi_SetAttributeViBoolean(vi_, "1", kBoolean, 0, 1), 0);
  EXPECT_EQ(Ivi_SetAttributeViString(vi_, "", kString, 0, "text"), 0);
  // Each write reached the handler once, in the order made, with its channel, id and value.
  EXPECT_EQ(handler_.log(), (Log{"SetAttributeInt32" + quoted(kInt32, "0") + ",-7)",
                                 "SetAttributeInt64" + quoted(kInt64, "0") + ",1099511627776)",
                                 "SetAttributeDouble" + quoted(kReal64, "1") + ",2.5)",
                                 "SetAttributeBoolean" + quoted(kBoolean, "1") + ",1)",
                                 "SetAttributeString" + quoted(kString, "") + ",\"text\")"}));
  handler_.clearLog();

  handler_.setNumber("0", kInt64, 9);
  handler_.setNumber("1", kReal64, -1.25);
  handler_.setNumber("1", kBoolean, 0);
  handler_.setText("", kString, "from the device");
  ViInt64 i64 = 0;
  ViReal64 r64 = 0;
  // Starting at 1 shows that the read really wrote the handler's 0.
  ViBoolean boolean = 1;
  ViChar text[64] = {};
  EXPECT_EQ(Ivi_GetAttributeViInt64(vi_, "0", kInt64, 0, &i64), 0);
  EXPECT_EQ(Ivi_GetAttributeViReal64(vi_, "1", kReal64, 0, &r64), 0);
  EXPECT_EQ(Ivi_GetAttributeViBoolean(vi_, "1", kBoolean, 0, &boolean), 0);
  EXPECT_EQ(Ivi_GetAttributeViString(vi_, "", kString, 0, sizeof text, text), 0);
  EXPECT_EQ(i64, 9);
  EXPECT_EQ(r64, -1.25);
  EXPECT_EQ(boolean, 0);
  // The text came through the engine's value sink.
  EXPECT_STREQ(text, "from the device");
  EXPECT_EQ(handler_.log(), (Log{"GetAttributeInt64" + quoted(kInt64, "0") + ")",
                                 "GetAttributeDouble" + quoted(kReal64, "1") + ")",
                                 "GetAttributeBoolean" + quoted(kBoolean, "1") + ")",
                                 "GetAttributeString" + quoted(kString, "") + ")"}));
}

TEST_F(AttributeHandler, ResetCallbackEndsInTheHandlersReset) {
  // The reset callback reaches the handler's ResetAttribute once; like the read callbacks, it
  // drops a warning and passes an error on.
  EXPECT_EQ(resetAttributeCallback(vi_, "1", kInt32), 0);
  EXPECT_EQ(handler_.log(), Log{"ResetAttribute" + quoted(kInt32, "1") + ")"});
  handler_.script("ResetAttribute", kWarning);
  EXPECT_EQ(resetAttributeCallback(vi_, "1", kInt32), 0);
  handler_.script("ResetAttribute", kDeviceError);
  EXPECT_EQ(resetAttributeCallback(vi_, "1", kInt32), kDeviceError);
}

TEST_F(AttributeHandler, OptionZeroReadsTheEngine) {
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "1", kEngineOnly, 0, 11), 0);
  const size_t from = qvivi_test::calls().size();
  ViInt32 value = 0;
  // Option 0 reads the engine, whose call is matched by prefix; the handler is never asked.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "1", kEngineOnly, 0, &value), 0);
  EXPECT_EQ(value, 11);
  EXPECT_EQ(qvtest::engineCallArguments(Call::Ivi_GetAttributeViInt32, from)
                .at(0)
                .rfind(std::to_string(vi_) + ",\"1\"," + std::to_string(kEngineOnly) + ",1,", 0),
            0u);
  EXPECT_TRUE(handler_.log().empty());
}

TEST_F(AttributeHandler, OtherOptionsReachTheHandlerWithTheirWarnings) {
  handler_.setNumber("0", kInt32, 5);
  handler_.setNumber("0", kReal64, 0.5);
  ViInt32 value = 0;
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "0", kInt32, 1, &value), 0);
  EXPECT_EQ(value, 5);
  ViReal64 real = 0;
  // Options 1 and 3 both reach the handler unchanged, and the log records each option.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "0", kReal64, 3, &real), 0);
  EXPECT_EQ(real, 0.5);
  EXPECT_EQ(handler_.log(), (Log{"GetAttributeWithOptionsInt32" + quoted(kInt32, "0") + ",1)",
                                 "GetAttributeWithOptionsDouble" + quoted(kReal64, "0") + ",3)"}));

  handler_.script("GetAttributeWithOptionsInt32", kWarning);
  // Unlike the engine callbacks, this form returns the handler's warning.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "0", kInt32, 1, &value), kWarning);
  // The lookup's warning comes first.
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViAddr, kLookupWarning);
  // When the handler succeeds, the lookup's warning is what is returned.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "0", kInt32, 1, &value), kLookupWarning);
  handler_.script("GetAttributeWithOptionsInt32", kDeviceError);
  qvivi_test::setNextResult(Call::Ivi_GetAttributeViAddr, kLookupWarning);
  // A handler error overrides the lookup's warning.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "0", kInt32, 1, &value), kDeviceError);
}

TEST_F(AttributeHandler, StringReadsWithAnOptionAnswerTheNeededSize) {
  handler_.setText("", kString, "abcdefgh");
  // "abcdefgh" needs 9 bytes with its terminator.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "", kString, 1, 0, nullptr), 9);
  // A buffer of size 0 is only asked about.
  ViChar buffer[16] = "untouched";
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "", kString, 1, 0, buffer), 9);
  EXPECT_STREQ(buffer, "untouched");
  // A negative size is treated like 0: only the size is answered.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "", kString, 1, -1, buffer), 9);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "", kString, 1, 5, buffer), 9);
  // Size 5 gets four characters and a terminator, and the return value of 9 shows the text was cut
  // short.
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "", kString, 1, 16, buffer), 0);
  EXPECT_STREQ(buffer, "abcdefgh");
  // The first call passed size 0 and a null buffer to the handler as they were given.
  EXPECT_EQ(handler_.log().front(), "GetAttributeWithOptionsString" + quoted(kString, "") + ",1,0,null)");
}

TEST_F(AttributeHandler, SessionReadsIgnoreTheOption) {
  ASSERT_EQ(Ivi_SetAttributeViSession(vi_, "0", kSession, 0, 77), 0);
  const size_t from = qvivi_test::calls().size();
  ViSession value = 0;
  // A Session read goes to the engine whatever the option is.
  EXPECT_EQ(getChannelAttributeWithOptions(vi_, "0", kSession, 1, &value), 0);
  EXPECT_EQ(value, 77u);
  const auto reads = qvtest::engineCallArguments(Call::Ivi_GetAttributeViSession, from);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].rfind(std::to_string(vi_) + ",\"0\"," + std::to_string(kSession) + ",1,", 0), 0u);
  // No handler lookup at all: the engine's address read was never called.
  EXPECT_TRUE(qvtest::engineCallArguments(Call::Ivi_GetAttributeViAddr, from).empty());
}

// Every way in that needs the handler.
const std::vector<std::function<ViStatus(ViSession)>>& handlerCalls() {
  // Built once. Each entry enters through one path that needs the handler, for channel "0" (or ""
  // for the session-wide string), with 0 as the callback's second session argument.
  static const std::vector<std::function<ViStatus(ViSession)>> calls = {
      [](ViSession vi) { return writeViBooleanCallback(vi, 0, "0", kBoolean, 1); },
      [](ViSession vi) {
        ViBoolean v = 0;
        return readViBooleanCallback(vi, 0, "0", kBoolean, &v);
      },
      [](ViSession vi) { return writeViInt32Callback(vi, 0, "0", kInt32, 1); },
      [](ViSession vi) {
        ViInt32 v = 0;
        return readViInt32Callback(vi, 0, "0", kInt32, &v);
      },
      [](ViSession vi) { return writeViInt64Callback(vi, 0, "0", kInt64, 1); },
      [](ViSession vi) {
        ViInt64 v = 0;
        return readViInt64Callback(vi, 0, "0", kInt64, &v);
      },
      [](ViSession vi) { return writeViReal64Callback(vi, 0, "0", kReal64, 1); },
      [](ViSession vi) {
        ViReal64 v = 0;
        return readViReal64Callback(vi, 0, "0", kReal64, &v);
      },
      [](ViSession vi) { return writeViStringCallback(vi, 0, "", kString, "x"); },
      [](ViSession vi) { return readViStringCallback(vi, 0, "", kString, ""); },
      [](ViSession vi) { return resetAttributeCallback(vi, "0", kInt32); },
      [](ViSession vi) {
        ViInt32 v = 0;
        return getChannelAttributeWithOptions(vi, "0", kInt32, 1, &v);
      },
      [](ViSession vi) {
        ViInt64 v = 0;
        return getChannelAttributeWithOptions(vi, "0", kInt64, 1, &v);
      },
      [](ViSession vi) {
        ViReal64 v = 0;
        return getChannelAttributeWithOptions(vi, "0", kReal64, 1, &v);
      },
      [](ViSession vi) {
        ViBoolean v = 0;
        return getChannelAttributeWithOptions(vi, "0", kBoolean, 1, &v);
      },
      [](ViSession vi) { return getChannelAttributeWithOptions(vi, "", kString, 1, 0, nullptr); },
  };
  return calls;
}

void AttributeHandler::expectNoHandler(ViStatus status, ViStatus recorded,
                                       const std::function<void()>& before) {
  for (size_t i = 0; i < handlerCalls().size(); ++i) {
    // before runs ahead of every call, because a result set with setNextResult serves only the
    // next engine call.
    if (before) before();
    EXPECT_EQ(handlerCalls()[i](vi_), status) << i;
    // The index in the message names the entry that failed.
    EXPECT_EQ(errorInfo().primary, recorded) << i;
  }
  // Checked once after all calls: none of them reached the handler.
  EXPECT_TRUE(handler_.log().empty());
}

TEST_F(AttributeHandler, EmptyAnchorIsRecordedAsInternalError) {
  clearAnchor();
  // With the anchor set to null, every path answers kInternal and records it.
  expectNoHandler(kInternal, kInternal);
}

TEST_F(AttributeHandler, ClosedSessionLeavesNoHandler) {
  // After the session is closed, the lookup finds no handler, with the same result as a null
  // anchor.
  ASSERT_EQ(TarvixSub_IviClose(vi_), 0);
  expectNoHandler(kInternal, kInternal);
}

TEST_F(AttributeHandler, FailedLookupIsPassedOnUnrecorded) {
  // Each lookup is made to fail with kDeviceError; every path returns it and records nothing, so
  // the primary error stays 0.
  expectNoHandler(kDeviceError, 0,
                  [] { qvivi_test::setNextResult(Call::Ivi_GetAttributeViAddr, kDeviceError); });
}

}  // namespace
