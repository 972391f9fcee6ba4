// The session's side of the typed attribute views, on the stand-in engine.
#include <memory>
#include <string>
#include <utility>

#include "FakeGetAttributeHelper.h"
#include "IviEngineFixture.h"
#include "RaisedError.h"
#include "impexp/importexport/AttributeFacade.h"
#include "impexp/importexport/AttributeFacadeFactory.h"
#include "zqivi/IviWrapper.h"

namespace {

using impexp::AttributeKey;
using impexp::IviAttributeInterface;
using qvtest::raised;
using zqivitest::Call;
using zqivitest::EngineFixture;

// Ids of the attributes SetUp adds: a session-wide ViInt32, a ViReal64 repeated on each channel,
// and a string; kAbsent is never added, so the session has no attribute with that id.
constexpr ViAttr kSessionWide = 1150001;
constexpr ViAttr kPerChannel = 1150002;
constexpr ViAttr kText = 1150003;
constexpr ViAttr kAbsent = 1150099;
// A name of 255 characters, so the string test can check that getName hands back the whole name.
const std::string kLongName(255, 'n');

// Each test starts from a session holding the three attributes, a wrapper over that session, and a
// factory built from the wrapper and a helper that serves desired values and records each read it
// is asked for.
class AttributeFacade : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_EQ(Ivi_AddAttributeViInt32(vi_, kSessionWide, "SESSION_WIDE", 3, 0, nullptr, nullptr, nullptr), 0);
    // The channel table has channels "0" and "1"; it has to exist before the repeated attribute,
    // which is added on the "Channel" capability.
    ASSERT_EQ(Ivi_BuildChannelTable(vi_, "0,1", 0, nullptr), 0);
    ASSERT_EQ(Ivi_AddRepeatedAttributeViReal64(vi_, "Channel", kPerChannel, "PER_CHANNEL", 0.5, 0, nullptr,
                                               nullptr, nullptr, 0),
              0);
    ASSERT_EQ(Ivi_AddAttributeViString(vi_, kText, kLongName.c_str(), "", 0, nullptr, nullptr), 0);
    wrapper_ = std::make_unique<zqivi::IviWrapper>(vi_);
    // factory_ is declared after wrapper_ and helper_, so it is constructed after both and
    // destroyed before either.
    factory_ = std::make_unique<impexp::AttributeFacadeFactory>(*wrapper_, helper_);
    // Marks the call log after setup, so the setup's own engine calls are left out of what the
    // tests inspect.
    markLog();
  }
  // Casts to the typed interface, so the result is null both when the factory refuses the type
  // code and when the view it returns is not of T; the name argument is never looked at by the
  // factory (see FactoryMakesAViewOnlyForTheSevenTypes).
  template <class T>
  std::shared_ptr<IviAttributeInterface<T>> facade(ViAttr id, const char* channel, int32_t type) {
    // The ids used here are below 2^31, so the cast to the key's int32_t keeps their value.
    return std::dynamic_pointer_cast<IviAttributeInterface<T>>(
        factory_->create(AttributeKey{static_cast<int32_t>(id), channel}, type, "ignored"));
  }
  // The primary error code recorded on the session, or 0 when none was recorded; this is how a
  // warning that was not thrown becomes visible.
  ViStatus sessionError() {
    ViStatus primary = 0;
    Ivi_GetErrorInfo(vi_, &primary, nullptr, nullptr);
    return primary;
  }

  std::unique_ptr<zqivi::IviWrapper> wrapper_;
  qvtest::FakeGetAttributeHelper helper_;
  std::unique_ptr<impexp::AttributeFacadeFactory> factory_;
};

TEST_F(AttributeFacade, ViewsOneAttributeOnOneChannel) {
  auto view = facade<ViReal64>(kPerChannel, "1", impexp::kTypeViReal64);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getKey(), (AttributeKey{static_cast<int32_t>(kPerChannel), "1"}));
  EXPECT_EQ(view->getName(), "PER_CHANNEL");
  EXPECT_EQ(view->getType(), impexp::kTypeViReal64);
  // An attribute just added has not yet been written by the user.
  EXPECT_FALSE(view->wasSetByUser());

  // Writes go in as the user's: option flags 1.
  view->setValue(2.25);
  EXPECT_TRUE(view->wasSetByUser());
  ViReal64 stored = 0;
  ASSERT_EQ(Ivi_GetAttributeViReal64(vi_, "1", kPerChannel, 0, &stored), 0);
  EXPECT_EQ(stored, 2.25);
  // Exactly one set call, whose arguments are the session, the channel "1", the id, option flags 1
  // and the value 2.25.
  const auto sets = callsOf(Call::Ivi_SetAttributeViReal64);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].arguments, std::to_string(vi_) + R"(,"1",1150002,1,2.25)");
  // The user-set state is kept per channel: writing on channel "1" leaves channel "0" unmarked.
  auto other = facade<ViReal64>(kPerChannel, "0", impexp::kTypeViReal64);
  EXPECT_FALSE(other->wasSetByUser());

  // Reads give the desired value, through the helper.
  helper_.set(kPerChannel, "1", 7.5);
  EXPECT_EQ(view->getValue(), 7.5);
  ASSERT_EQ(helper_.reads().size(), 1u);
  EXPECT_EQ(helper_.reads()[0].vi, vi_);
  EXPECT_EQ(helper_.reads()[0].channel, "1");

  // A session-wide attribute is keyed with the empty channel; the string type code gives a
  // std::string view.
  auto text = facade<std::string>(kText, "", impexp::kTypeViString);
  EXPECT_EQ(text->getName(), kLongName);
  text->setValue("value");
  // Sixteen bytes fit "value" and its terminator.
  char buffer[16] = {};
  Ivi_GetAttributeViString(vi_, "", kText, 0, sizeof buffer, buffer);
  EXPECT_STREQ(buffer, "value");
}

// Both ways of creating a view fail for an id the session lacks, and neither reaches the helper.
TEST_F(AttributeFacade, UnavailableAttributeFailsAtCreation) {
  for (bool fromKey : {false, true}) {
    const qvtest::RaisedError r = raised([&] {
      if (fromKey) {
        // createFromKey gets no type code, so it has to ask the engine for the attribute's type.
        factory_->createFromKey(AttributeKey{static_cast<int32_t>(kAbsent), ""});
      } else {
        facade<ViInt32>(kAbsent, "", impexp::kTypeViInt32);
      }
    });
    // createFromKey asks the type first, which the engine refuses with its own error.
    EXPECT_EQ(r.code, static_cast<int32_t>(0xBFFA000C));
    // Only the path given a type code raises from the facade itself, attaching the id as a usage;
    // the other path's error comes from the type lookup, so only its code is compared.
    if (!fromKey) {
      EXPECT_EQ(r.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x0C)");
      EXPECT_EQ(r.file, "impexp/importexport/AttributeFacade");
      EXPECT_EQ(r.line, 58);
      EXPECT_EQ(
          r.orderedData,
          R"([{"type":"usage","usage":"kUsageTypeAttributeId","value":1150099,"value_type":"uint32_t"}])");
    }
  }
  // No read happened: the failure comes at creation, before any value is asked for.
  EXPECT_TRUE(helper_.reads().empty());
}

TEST_F(AttributeFacade, ChannelThatDoesNotFit) {
  // The engine's warning means the channel does not fit.
  qvivi_test::setNextResult(Call::Ivi_ValidateAttrForRepCapName, 0x3FFA0001);
  const qvtest::RaisedError warned = raised([&] { facade<ViInt32>(kSessionWide, "", impexp::kTypeViInt32); });
  EXPECT_EQ(warned.code, static_cast<int32_t>(0xBFFA0046));
  EXPECT_EQ(warned.constant, "(((-2147483647L-1) + 0x3FFA0000L) + 0x46)");
  EXPECT_EQ(warned.line, 64);
  EXPECT_EQ(warned.orderedData,
            R"([{"type":"usage","usage":"kUsageTypeAttributeId","value":1150001,"value_type":"uint32_t"},)"
            R"({"type":"usage","usage":"kUsageTypeChannelName","value":"","value_type":"string"}])");
  EXPECT_EQ(sessionError(), 0x3FFA0001);

  // The engine's error is thrown as it is: a channel the attribute does not have, a channel for a
  // session-wide attribute, and no channel or more than one for a channel-based one.
  const struct {
    ViAttr id;
    const char* channel;
  } refusals[] = {{kPerChannel, "7"},
                  {kSessionWide, "0"},
                  {kPerChannel, ""},
                  {kPerChannel, "0,1"},
                  {kPerChannel, "IVI_ALL_CHANNELS"}};
  for (const auto& r : refusals) {
    // Labels each failure with the channel being tried.
    SCOPED_TRACE(r.channel);
    const qvtest::RaisedError refused =
        raised([&] { facade<ViReal64>(r.id, r.channel, impexp::kTypeViReal64); });
    EXPECT_EQ(refused.code, qvivi::kErrorBadChannelName);
    EXPECT_EQ(refused.file, "zqivi/IviWrapper");
  }
}

TEST_F(AttributeFacade, FactoryMakesAViewOnlyForTheSevenTypes) {
  const AttributeKey key{static_cast<int32_t>(kSessionWide), ""};
  // Codes outside the seven give null without a single engine call, so the type code is checked
  // before the attribute is looked up.
  for (int32_t code : {0, 3, 6, 12, 14, 15}) EXPECT_EQ(factory_->create(key, code, "x"), nullptr) << code;
  EXPECT_TRUE(callsSinceMark().empty());

  // Every code of the seven, whatever the attribute's own type, and the name plays no part.
  for (int32_t code : {1, 2, 4, 5, 10, 11, 13}) {
    auto view = factory_->create(key, code, code == 1 ? "a" : "b");
    ASSERT_NE(view, nullptr) << code;
    EXPECT_EQ(view->getName(), "SESSION_WIDE");
  }
  // The codes 13, 11 and 10 give views typed ViBoolean, ViSession and ViAddr.
  EXPECT_NE(std::dynamic_pointer_cast<IviAttributeInterface<ViBoolean>>(factory_->create(key, 13, "")),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<IviAttributeInterface<ViSession>>(factory_->create(key, 11, "")),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<IviAttributeInterface<ViAddr>>(factory_->create(key, 10, "")), nullptr);

  // With the type read from the engine, the key of a ViInt32 attribute gives a ViInt32 view, and
  // its value still comes through the helper: 9.
  auto fromKey = factory_->createFromKey(key);
  ASSERT_NE(std::dynamic_pointer_cast<IviAttributeInterface<ViInt32>>(fromKey), nullptr);
  helper_.set(kSessionWide, "", ViInt32{9});
  EXPECT_EQ(std::dynamic_pointer_cast<IviAttributeInterface<ViInt32>>(fromKey)->getValue(), 9);
}

TEST_F(AttributeFacade, EveryTypeWritesAsTheUser) {
  ASSERT_EQ(Ivi_AddAttributeViInt64(vi_, 1150011, "I64", 0, 0, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViAddr(vi_, 1150012, "ADDR", nullptr, 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViSession(vi_, 1150013, "SESSION", 0, 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViBoolean(vi_, 1150014, "BOOLEAN", 0, 0, nullptr, nullptr), 0);
  // Marks the log after the four additions, so only the writes below are inspected.
  markLog();
  // Its address serves as a non-null ViAddr value.
  int anchor = 0;
  facade<ViInt32>(kSessionWide, "", impexp::kTypeViInt32)->setValue(-4);
  // 2^40 does not fit in 32 bits, so reading it back unchanged shows the 64-bit call kept the full
  // width.
  facade<ViInt64>(1150011, "", impexp::kTypeViInt64)->setValue(1ll << 40);
  facade<ViAddr>(1150012, "", impexp::kTypeViAddr)->setValue(&anchor);
  // The largest 32-bit unsigned value, which shows the ViSession value passes through without sign
  // trouble.
  facade<ViSession>(1150013, "", impexp::kTypeViSession)->setValue(0xFFFFFFFFu);
  facade<ViBoolean>(1150014, "", impexp::kTypeViBoolean)->setValue(1);
  const std::pair<Call, ViAttr> expected[] = {{Call::Ivi_SetAttributeViInt32, kSessionWide},
                                              {Call::Ivi_SetAttributeViInt64, 1150011},
                                              {Call::Ivi_SetAttributeViAddr, 1150012},
                                              {Call::Ivi_SetAttributeViSession, 1150013},
                                              {Call::Ivi_SetAttributeViBoolean, 1150014}};
  for (const auto& [call, id] : expected) {
    const auto sets = callsOf(call);
    ASSERT_EQ(sets.size(), 1u) << qvivi_test::callName(call);
    EXPECT_EQ(sets[0].result, 0);
    // session, channel, id, option flags, value
    EXPECT_NE(sets[0].arguments.find(R"("",)" + std::to_string(id) + ",1,"), std::string::npos)
        << sets[0].arguments;
  }
  ViInt64 i64 = 0;
  ViSession session = 0;
  Ivi_GetAttributeViInt64(vi_, "", 1150011, 0, &i64);
  Ivi_GetAttributeViSession(vi_, "", 1150013, 0, &session);
  EXPECT_EQ(i64, 1ll << 40);
  EXPECT_EQ(session, 0xFFFFFFFFu);
  EXPECT_EQ(Ivi_AttributeWasSetByUser(vi_, "", 1150014), 1);
}

// wasSetByUser is true only when the engine answers 1; an answer of 0 gives false.
TEST_F(AttributeFacade, SetByUserOnlyForTheAnswerOne) {
  auto view = facade<ViInt32>(kSessionWide, "", impexp::kTypeViInt32);
  EXPECT_FALSE(view->wasSetByUser());
  // Written straight through the engine with flags 1, and the existing view sees it, so the view
  // asks the engine on every call rather than keeping an answer.
  ASSERT_EQ(Ivi_SetAttributeViInt32(vi_, "", kSessionWide, 1, 4), 0);
  EXPECT_TRUE(view->wasSetByUser());
  // An attribute that went away answers 0, not an error.
  ASSERT_EQ(Ivi_DeleteAttribute(vi_, kSessionWide), 0);
  // After the deletion the view answers false instead of throwing.
  EXPECT_FALSE(view->wasSetByUser());
}

}  // namespace
