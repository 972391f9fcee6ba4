// The generic implementation's own operations and its not-supported answers, called on the test
// device of a stand-in engine session.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PluginSessionFixture.h"
#include "QvIviTestControl.h"
#include "plugin/APIAttributeMap.h"
#include "plugin/PluginStatus.h"
#include "qvxlator/Session.h"

namespace {

using Names = std::vector<std::string>;

// Statuses the tests compare answers with, named by what the calls answer: kWarning is positive, a
// warning, and the three others are negative, errors.
constexpr ViStatus kNullPointer = static_cast<ViStatus>(0xBFFA000F);
constexpr ViStatus kNotSupported = static_cast<ViStatus>(0xBFFA0011);
constexpr ViStatus kWarning = 0x3FFA0002;
constexpr ViStatus kError = static_cast<ViStatus>(0xBFFA4003);

// Installed as the translator's reallocator so that every allocation fails, to drive the paths
// where a message cannot be built.
void* failingRealloc(void*, size_t) { return nullptr; }

class GenericOperations : public qvtest::PluginSessionFixture {
 protected:
  // Resets the reallocator after each test, so a test that installed failingRealloc does not pass
  // it on to the next test.
  ~GenericOperations() override { qvxlator_setReallocator(nullptr); }

  // Checks a call refused for a null pointer. The answer and the recorded primary are both
  // kNullPointer, and the secondary is the parameter position, counting vi_ as 1. The elaboration
  // is the non-empty text of message number `message`.
  void expectNullArgument(ViStatus status, ViInt32 position, int32_t message) {
    EXPECT_EQ(status, kNullPointer);
    const ErrorInfo info = errorInfo();
    EXPECT_EQ(info.primary, kNullPointer);
    EXPECT_EQ(info.secondary, Ivi_ParamPositionError(position));
    EXPECT_EQ(info.elaboration, elaboration(message));
    EXPECT_FALSE(info.elaboration.empty());
  }
};

TEST_F(GenericOperations, ErrorQuery) {
  // The code starts at 7, so the later check for 0 shows that the call wrote it.
  ViInt32 code = 7;
  ViChar message[256];
  EXPECT_EQ(device_->error_query(vi_, &code, message), 0x3FFC0104);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::string(message), elaboration(3095));
  EXPECT_EQ(errorInfo().primary, 0x3FFC0104);

  // The code pointer is parameter 2 and the message buffer parameter 3, and each null has its own
  // message number.
  expectNullArgument(device_->error_query(vi_, nullptr, message), 2, 3093);
  expectNullArgument(device_->error_query(vi_, &code, nullptr), 3, 3094);
  // The lock's warning comes first.
  qvivi_test::setNextResult(qvivi_test::Call::LockSession, kWarning);
  EXPECT_EQ(device_->error_query(vi_, &code, message), kWarning);
}

// With allocation failing, the status and the zero code are still answered, and the caller's
// buffer keeps its old text rather than receiving a partial one.
TEST_F(GenericOperations, ErrorQueryWithoutTranslationLeavesTheMessage) {
  ViInt32 code = 7;
  ViChar message[256] = "unchanged";
  qvxlator_setReallocator(&failingRealloc);
  EXPECT_EQ(device_->error_query(vi_, &code, message), 0x3FFC0104);
  EXPECT_EQ(code, 0);
  EXPECT_STREQ(message, "unchanged");
}

TEST_F(GenericOperations, RevisionQuery) {
  // With both buffers null, only position 2 is reported: the first null in parameter order wins.
  expectNullArgument(device_->revision_query(vi_, nullptr, nullptr), 2, 3097);
  ViChar driver[256];
  expectNullArgument(device_->revision_query(vi_, driver, nullptr), 3, 3096);

  // These two inherent strings are what revision_query copies into the driver and instrument
  // buffers.
  ASSERT_EQ(qvivi_test::setInherentString(vi_, 1050551, "1.2.3"), 0);
  ASSERT_EQ(qvivi_test::setInherentString(vi_, 1050510, "fw 7"), 0);
  ViChar instrument[256];
  EXPECT_EQ(device_->revision_query(vi_, driver, instrument), 0);
  EXPECT_STREQ(driver, "1.2.3");
  EXPECT_STREQ(instrument, "fw 7");
}

// A 400-character revision against a 256-character buffer.
TEST_F(GenericOperations, LongRevisionStaysInsideTheBuffer) {
  const std::string longRevision(400, 'r');
  ASSERT_EQ(qvivi_test::setInherentString(vi_, 1050551, longRevision.c_str()), 0);
  std::vector<ViChar> driver(256);
  std::vector<ViChar> instrument(256);
  // The engine answers the needed size as a warning.
  EXPECT_GT(device_->revision_query(vi_, driver.data(), instrument.data()), 0);
  // The buffer receives 255 characters plus the terminating null, and nothing is written past it.
  EXPECT_EQ(std::string(driver.data()), longRevision.substr(0, 255));
}

TEST_F(GenericOperations, Calibrate) {
  // With 1 as the third argument the call is refused before the device is reached, so the log
  // stays empty.
  EXPECT_EQ(device_->Calibrate(vi_, "0", 1, 0.0), static_cast<ViStatus>(0xBFFA0010));
  EXPECT_EQ(errorInfo().primary, static_cast<ViStatus>(0xBFFA0010));
  EXPECT_TRUE(device_->log().empty());

  // A warning from the self-calibration does not stop the sequence: reset still follows, and the
  // warning is both answered and recorded.
  device_->script("CalSelfCalibrate", kWarning);
  EXPECT_EQ(device_->Calibrate(vi_, "0,1", 0, 0.0), kWarning);
  EXPECT_EQ(errorInfo().primary, kWarning);
  EXPECT_EQ(device_->log(), (Names{"CalSelfCalibrate(" + std::to_string(vi_) + ",\"0,1\",0)",
                                   "reset(" + std::to_string(vi_) + ")"}));

  device_->clearLog();
  // An error ends the sequence after CalSelfCalibrate with no reset. A lock count of 0 shows that
  // the session lock was released on this path too.
  device_->script("CalSelfCalibrate", kError);
  EXPECT_EQ(device_->Calibrate(vi_, "0", 0, 0.0), kError);
  EXPECT_EQ(errorInfo().primary, kError);
  EXPECT_EQ(device_->names(), (Names{"CalSelfCalibrate"}));
  EXPECT_EQ(qvivi_test::lockCount(vi_), 0);
}

TEST_F(GenericOperations, ParseNumberOfChannels) {
  ViInt32 count = 0;
  // "0,1" names two channels. A list holding channel 5 fails, and its negative status is also the
  // recorded one.
  EXPECT_EQ(device_->ParseNumberOfChannels(vi_, "0,1", &count), 0);
  EXPECT_EQ(count, 2);
  const ViStatus unknown = device_->ParseNumberOfChannels(vi_, "0,5", &count);
  EXPECT_LT(unknown, 0);
  EXPECT_EQ(errorInfo().primary, unknown);
}

TEST_F(GenericOperations, FetchInterleaveFactor) {
  // Adds the two Boolean attributes that GetFetchInterleaveFactor reads; without them it fails, as
  // the next test shows.
  ASSERT_EQ(Ivi_AddAttributeViBoolean(vi_, 1150072, "INTERLEAVED", 0, 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ivi_AddAttributeViBoolean(vi_, 1150311, "INTERLEAVED_IQ", 0, 0, nullptr, nullptr), 0);
  struct Case {
    ViBoolean interleaved;
    ViBoolean iq;
    ViInt32 count;
    ViInt32 factor;
  } cases[] = {{0, 0, 4, 1}, {0, 1, 9, 1},   {0, 1, 8, 2}, {0, 1, 1, 2},
               {0, 1, 0, 1}, {1, 0, 100, 2}, {1, 1, 9, 2}};
  // Each case sets both attributes anew, so no case depends on the one before. With INTERLEAVED
  // set the factor is 2 for any count. With only the IQ flag it depends on the count: 8 and 1 give
  // 2, while 9 and 0 give 1.
  for (const Case& c : cases) {
    ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, nullptr, 1150072, 0, c.interleaved), 0);
    ASSERT_EQ(Ivi_SetAttributeViBoolean(vi_, nullptr, 1150311, 0, c.iq), 0);
    ViInt32 factor = 0;
    EXPECT_EQ(device_->GetFetchInterleaveFactor(vi_, c.count, &factor), 0);
    EXPECT_EQ(factor, c.factor) << c.interleaved << c.iq << " " << c.count;
  }
}

TEST_F(GenericOperations, FetchInterleaveFactorOfAnUnknownAttribute) {
  ViInt32 factor = 0;
  // Even when the attributes are absent and the call fails, the output is set to 1, so the caller
  // still holds a usable factor.
  EXPECT_LT(device_->GetFetchInterleaveFactor(vi_, 4, &factor), 0);
  EXPECT_EQ(factor, 1);
  EXPECT_EQ(device_->GetFetchInterleaveFactor(vi_, 4, nullptr), kNullPointer);
}

TEST_F(GenericOperations, SelfTestResult) {
  int16_t code = -1;
  ViChar message[256];
  // A passed self-test gives code 0 with message 3098, and a failed one gives code 1 with message
  // 3099.
  EXPECT_EQ(tarvixcommon::fillSelfTestResult(vi_, true, &code, message), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::string(message), elaboration(3098));
  EXPECT_EQ(tarvixcommon::fillSelfTestResult(vi_, false, &code, message), 0);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(std::string(message), elaboration(3099));

  EXPECT_EQ(tarvixcommon::fillSelfTestResult(vi_, true, nullptr, message), kNullPointer);
  EXPECT_EQ(tarvixcommon::fillSelfTestResult(vi_, true, &code, nullptr), kNullPointer);
  EXPECT_EQ(errorInfo().primary, kNullPointer);

  // With allocation failing, the code is still written (0), but the message cannot be built:
  // 0xBFFA4001 is answered and recorded.
  code = -1;
  qvxlator_setReallocator(&failingRealloc);
  EXPECT_EQ(tarvixcommon::fillSelfTestResult(vi_, true, &code, message), static_cast<ViStatus>(0xBFFA4001));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(errorInfo().primary, static_cast<ViStatus>(0xBFFA4001));
}

TEST_F(GenericOperations, NotSupportedWhateverTheArguments) {
  // The generic bodies, also where the test device has its own.
  tarvixcommon::cTarvixBasicImpl& d = *device_;
  using generic = tarvixcommon::cTarvixBasicImpl;
  // Calling through the qualified base name skips virtual dispatch, so the base bodies run even
  // where the test device overrides them. The arguments are nonsense on purpose, to show that none
  // of them is looked at.
  const ViStatus answers[] = {
      d.generic::CommitFetch(vi_, nullptr, -1.0, -5, nullptr, nullptr),
      d.generic::FetchComplex(vi_, "nonsense", 0.0, -1, 77, nullptr, nullptr),
      d.generic::DirectDMAFetchBinary(vi_, nullptr, 0.0, 0, 0, nullptr, nullptr, nullptr),
      d.generic::CalFetchDate(vi_, 3, nullptr, nullptr, nullptr),
      d.generic::GetScalingCoefficients(vi_, nullptr, -1, nullptr, nullptr),
      d.generic::WriteSerial(vi_, 1, 2, 3, 4, 5, 6, 7, 8),
      d.generic::ReservedD(vi_),
      d.generic::CalClose(vi_, -3),
  };
  for (ViStatus answer : answers) EXPECT_EQ(answer, kNotSupported);
  // Each recorded, the first one kept.
  EXPECT_EQ(errorInfo().primary, kNotSupported);
  // One Ivi_SetErrorInfo call per body, eight in all, so every refusal records its error.
  const auto calls = qvivi_test::calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const auto& r) { return r.call == qvivi_test::Call::Ivi_SetErrorInfo; }),
            8);
}

TEST_F(GenericOperations, UnrecordedAnswers) {
  // These two answer kNotSupported without recording anything, so the primary stays 0.
  EXPECT_EQ(device_->ConfigureSampleRate(vi_, 0, 1e9), kNotSupported);
  EXPECT_EQ(device_->SetAttributeViReal64Array(vi_, "0", 1, 3, nullptr), kNotSupported);
  EXPECT_EQ(errorInfo().primary, 0);
}

// Each of the three configuration-list calls answers kNoLists and also records it.
TEST_F(GenericOperations, ConfigurationListsAreNotOffered) {
  constexpr ViStatus kNoLists = static_cast<ViStatus>(0xBFFA40B0);
  EXPECT_EQ(device_->CreateConfigurationList(vi_, 0, 1, 0, 1), kNoLists);
  EXPECT_EQ(errorInfo().primary, kNoLists);
  EXPECT_EQ(device_->CreateConfigurationListStep(vi_, 0), kNoLists);
  EXPECT_EQ(errorInfo().primary, kNoLists);
  EXPECT_EQ(device_->DeleteConfigurationList(vi_, 0), kNoLists);
  EXPECT_EQ(errorInfo().primary, kNoLists);
}

// A minimal attribute object; the kinds only differ by type.
class FakeAttribute : public tarvixcommon::iAPIAttribute {
 public:
  // visits_ refers to the test's vector, which must outlive the object; every save or restore
  // appends id_ to it, giving the order of the walk.
  FakeAttribute(ViAttr id, std::vector<ViAttr>& visits) : id_(id), visits_(visits) {}
  ViAttr getId() const override { return id_; }
  ViStatus addFlags(ViInt32) override { return 0; }
  ViStatus removeFlags(ViInt32) override { return 0; }
  ViBoolean wasSetByUser(ViConstString) override { return 0; }
  ViStatus wasSetByUserOnAnyInstance(ViBoolean*) override { return 0; }
  void setResetCallback(tarvixcommon::tAttributeResetCallback) override {}
  ViStatus resetInstance(ViConstString, ViInt32) override { return 0; }
  ViStatus resetAllInstances(ViInt32) override { return 0; }
  ViStatus resetIfNeeded() override { return 0; }
  // Answers answer_ only for flags 1 and kError otherwise, so a caller passing other flags shows
  // up as a failed export.
  ViStatus saveUserValues(ViInt32 flags) override {
    visits_.push_back(id_);
    return flags == 1 ? answer_ : kError;
  }
  // Answers answer_ only when flags is 1 and resetWhenUnsaved is set; any other combination gives
  // kError.
  ViStatus restoreUserValues(ViInt32 flags, ViBoolean resetWhenUnsaved) override {
    visits_.push_back(id_);
    return flags == 1 && resetWhenUnsaved ? answer_ : kError;
  }
  ViStatus clearSavedValues() override { return 0; }
  ViStatus setMarked() override { return 0; }

  // Public so that a test can make one object warn or fail.
  ViStatus answer_ = 0;

 private:
  ViAttr id_;
  std::vector<ViAttr>& visits_;
};
// A second dynamic type, so that a lookup asking for the wrong type can be told apart from a
// lookup of an absent identifier.
class OtherKind : public FakeAttribute {
  using FakeAttribute::FakeAttribute;
};

TEST_F(GenericOperations, AttributeObjects) {
  std::vector<ViAttr> visits;
  // Exporting an empty map succeeds.
  EXPECT_EQ(device_->ExportAttributes(vi_), 0);

  // A null object is refused with 0xBFFF003C, which is also recorded.
  EXPECT_EQ(device_->AddAPIAttribute(vi_, nullptr), static_cast<ViStatus>(0xBFFF003C));
  EXPECT_EQ(errorInfo().primary, static_cast<ViStatus>(0xBFFF003C));

  auto* late = new FakeAttribute(1250607, visits);
  auto* warning = new FakeAttribute(1150002, visits);
  warning->answer_ = kWarning;
  EXPECT_EQ(device_->AddAPIAttribute(vi_, late), 0);
  EXPECT_EQ(device_->AddAPIAttribute(vi_, warning), 0);
  EXPECT_EQ(device_->AddAPIAttribute(vi_, new OtherKind(1150010, visits)), 0);
  // In the order of addition while the initialisation fills the map, lookups or not.
  tarvixcommon::APIAttributeMap& map = device_->attributes();
  FakeAttribute* found = nullptr;
  // An identifier that was never added answers 0xBFFA000C and leaves the output null.
  EXPECT_EQ(map.find(1150005u, &found), static_cast<ViStatus>(0xBFFA000C));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(map.find(1250607u, &found), 0);
  EXPECT_EQ(found, late);
  // The export visits all three objects in the order they were added, not in identifier order. It
  // answers the warning from 1150002, and that warning does not stop the walk.
  EXPECT_EQ(device_->ExportAttributes(vi_), kWarning);
  EXPECT_EQ(visits, (std::vector<ViAttr>{1250607, 1150002, 1150010}));
  // A lookup inside a walk, as a composite's write makes, leaves the walk as it was.
  visits.clear();
  // Every find answers 0, so forEach answers 0, and the nested lookups leave the visit order as it
  // was.
  EXPECT_EQ(map.forEach([&](tarvixcommon::iAPIAttribute& object) {
    visits.push_back(object.getId());
    tarvixcommon::iAPIAttribute* any = nullptr;
    return map.find(1150002u, &any);
  }),
            0);
  EXPECT_EQ(visits, (std::vector<ViAttr>{1250607, 1150002, 1150010}));

  // Finished, in identifier order, and closed to additions.
  EXPECT_EQ(device_->AddAPIAttribute(vi_, new FakeAttribute(1150001, visits)), 0);
  // An object added before finish is accepted. After finish, additions are refused with
  // 0xBFFA4001, and the refused identifier cannot be found.
  map.finish();
  EXPECT_EQ(device_->AddAPIAttribute(vi_, new FakeAttribute(1150003, visits)),
            static_cast<ViStatus>(0xBFFA4001));
  EXPECT_EQ(errorInfo().primary, static_cast<ViStatus>(0xBFFA4001));
  EXPECT_EQ(map.find(1150003u, &found), static_cast<ViStatus>(0xBFFA000C));
  EXPECT_EQ(map.find(1150001u, &found), 0);
  OtherKind* other = nullptr;
  // 1150002 holds a FakeAttribute, not an OtherKind, so the typed find fails with 0xBFFA4001 and
  // leaves the output null.
  EXPECT_EQ(map.find(1150002u, &other), static_cast<ViStatus>(0xBFFA4001));
  EXPECT_EQ(other, nullptr);
  visits.clear();
  // The import now walks in identifier order, so `late` (1250607) comes last. Its kError is the
  // answer, after every other object has been visited, and it replaces the warning from 1150002.
  late->answer_ = kError;
  EXPECT_EQ(device_->ImportAttributes(vi_), kError);
  EXPECT_EQ(visits, (std::vector<ViAttr>{1150001, 1150002, 1150010, 1250607}));
}

}  // namespace
