/*
 * Exercises the scope expert as a whole through ExpertRig. It covers the order of builders in the
 * commit, verify and fetch roots, the values a default verify derives, the exact sequence of
 * hardware calls a commit makes, and the errors raised when an attribute is refused. Tests on
 * Board::recording inspect rig.hardware.calls, the formatted calls the board received, and clear
 * that list just before commit to isolate the commit's own calls. Attributes are written by
 * numeric id, with a channel string for per-channel ones. They are read back through valueOf on
 * the session's attribute groups or on the expert's node groups.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ExpertRig.h"
#include "RaisedError.h"
#include "midt/builders/DefaultEnforcerBuilder.h"
#include "qvsdo/builders/CommitBuilders.h"

namespace experttest {
namespace {

using scopetest::valueOf;

// True when the builder's dynamic type is T or derives from it, so builder kinds can be checked by
// position.
template <class T>
bool is(const std::unique_ptr<midt::BuilderInterface>& builder) {
  return dynamic_cast<T*>(builder.get()) != nullptr;
}

TEST(ScopeExpert, ChannelBuildersComeFirstInChannelOrderAndTheClockCommitIsTheCommitRootsFirst) {
  ExpertRig rig;
  qvsdo::ScopeExpert& expert = *rig.expert;
  const auto& commit = expert.commitRoot().builders();
  ASSERT_GE(commit.size(), 2u);
  EXPECT_TRUE(is<qvsdo::ChannelCommitBuilder>(commit[0]));
  EXPECT_TRUE(is<qvsdo::ChannelCommitBuilder>(commit[1]));
  // builders() lists the channel builders first, yet firstBuilder() yields the clocking builder,
  // so the clock commit runs ahead of them.
  EXPECT_NE(dynamic_cast<qvsdo::ClockingCommitBuilder*>(expert.commitRoot().firstBuilder()), nullptr);

  // 22 verify builders per channel; the device-wide default enforcers follow the last channel's.
  const auto& verify = expert.verifyRoot().builders();
  // Indexes 21 and 43 end the two channel blocks; index 44 is the first builder after them.
  ASSERT_GT(verify.size(), 44u);
  EXPECT_TRUE(is<midt::DefaultEnforcerBuilder<double>>(verify[21]));
  EXPECT_TRUE(is<midt::DefaultEnforcerBuilder<double>>(verify[43]));
  EXPECT_TRUE(is<midt::DefaultEnforcerBuilder<int32_t>>(verify[44]));

  // The fetch root's first two builders write channel 0's scaling, then channel 1's.
  rig.verify();
  const auto& fetch = expert.fetchRoot().builders();
  ASSERT_GE(fetch.size(), 2u);
  // Set before the fetch builders run. After fetch[0] only channel 0's gain is nonzero, which
  // shows that each builder writes just its own channel.
  scopetest::setValue(expert.deviceVertices().bitsInFetch, 8);
  fetch[0]->execute();
  qvsdo::FetchParameters& record = expert.commitSettings().fetchParameters;
  EXPECT_NE(record.channelScaling[0].gain, 0.0);
  EXPECT_EQ(record.channelScaling[1].gain, 0.0);
  fetch[1]->execute();
  // Both channels keep the same default settings, so their gains match.
  EXPECT_EQ(record.channelScaling[1].gain, record.channelScaling[0].gain);
}

TEST(ScopeExpert, DefaultsVerifyOnceAndARefusedTriggerTypeNamesTheAllowedOnes) {
  ExpertRig rig(Board::recording);
  rig.verify();
  // 1e6 samples per second agrees with a 1e9 sample clock divided by the decimation factor of 1000
  // checked below.
  EXPECT_EQ(valueOf<int64_t>(rig.set->horizontal.actualRecordLength), 1000);
  EXPECT_DOUBLE_EQ(valueOf<double>(rig.set->horizontal.actualSampleRate), 1e6);
  EXPECT_EQ(valueOf<int32_t>(rig.expert->commitSettings().records.decimationFactor), 1000);

  // The call count is the measure: any builder that reached the board during the second walk would
  // add to it.
  const size_t calls = rig.hardware.calls.size();
  rig.verify();
  EXPECT_EQ(rig.hardware.calls.size(), calls) << "a second walk without a change runs no builder";

  // 5 is not among the choices this attribute allows. The error names the attribute id and lists
  // the allowed choices in its usage data.
  rig.attribute<int32_t>(1250012).setValue(5);
  const qvtest::RaisedError e = qvtest::raised([&] { rig.verify(); });
  ASSERT_TRUE(e.thrown);
  EXPECT_EQ(e.code, kInvalidValue);
  EXPECT_EQ(e.file, "dsi/builders/VectorChoiceBuilder");
  EXPECT_EQ(e.line, 53);
  EXPECT_NE(e.orderedData.find("\"value\":1250012"), std::string::npos) << e.json;
  EXPECT_NE(e.orderedData.find("[6,1,1002,1001,1004,1003]"), std::string::npos) << e.json;
}

TEST(ScopeExpert, DefaultsVerifyOverTheSimulatedBoard) {
  ExpertRig rig;
  rig.verify();
  EXPECT_EQ(valueOf<int64_t>(rig.set->horizontal.actualRecordLength), 1000);
  EXPECT_DOUBLE_EQ(valueOf<double>(rig.set->horizontal.actualSampleRate), 1e6);
  // On the default board, commit only has to return without throwing; no calls are checked.
  rig.commit();
}

TEST(ScopeExpert, CommitProgramsClocksFirstThenChannelsRecordsTriggersAndDeviceSettings) {
  ExpertRig rig(Board::recording);
  rig.verify();
  rig.hardware.calls.clear();
  rig.commit();
  // Entries written without arguments, such as commitRecords, match whatever arguments the call
  // had, because each call is only checked to begin with its expected text.
  const std::vector<std::string> expected = {
      "commitReferenceAndSampleClocks(1, 1e+08, 1, 1e+09)",
      "commitChannelVertical(0, 1e+06, 100, 0, 3e+08, 1, false, 1)",
      "commitChannelVertical(1, 1e+06, 100, 0, 3e+08, 1, false, 1)",
      "commitTriggerDelay(0)",
      "commitRecords",
      "commitReferenceTrigger",
      "commitCalSignal(5)",
      "commitFetchFifoDepth",
      "commitStartTrigger(6, 1)",
      "commitAdvanceTrigger(6, 1)",
      "commitArmReferenceTrigger(6, 1)",
      "commitDecimationFactor(1000)",
      "commitTriggerHoldoffs",
      "commitResolution(14, 0.04)",
      "configureMtickGenerator",
      "commitMtickTriggers(false, false, false, false)",
      "setHighPassFilter(0, 0)",
      "setInterleavingCorrectionEnabled(0, true)",
      "setHighPassFilter(1, 0)",
      "setInterleavingCorrectionEnabled(1, true)",
  };
  // The size is asserted first so that the loop's indexing cannot run past the recorded calls.
  ASSERT_EQ(rig.hardware.calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // rfind with position 0 is a prefix test: it returns 0 only when the call begins with the
    // expected string.
    EXPECT_EQ(rig.hardware.calls[i].rfind(expected[i], 0), 0u) << rig.hardware.calls[i];
  }
}

TEST(ScopeExpert, WithoutClockSourcesTheInternalClockDecidesAndFlagsSaySo) {
  ExpertRig rig;
  rig.verify();
  qvsdo::ScopeSessionAttributes& a = *rig.set;
  qvsdo::DeviceNodeGroup& d = rig.expert->deviceVertices();
  qvsdo::RecordsNodeGroup& records = rig.expert->commitSettings().records;
  EXPECT_FALSE(valueOf<bool>(d.externalSampleClockInUse));
  EXPECT_TRUE(valueOf<bool>(a.internalTiming.externalSampleClockFlagA));
  EXPECT_TRUE(valueOf<bool>(a.internalTiming.externalSampleClockFlagB));
  // With no external source, the records take the decimation factor the device computed
  // internally, and the sample clock runs at 1e9.
  EXPECT_EQ(valueOf<int32_t>(records.decimationFactor), valueOf<int32_t>(d.internalDecimationFactor));
  EXPECT_EQ(valueOf<double>(records.sampleClockRate), 1e9);
  EXPECT_FALSE(valueOf<bool>(a.internalClocking.referenceClockSourceFlag));
  EXPECT_TRUE(valueOf<bool>(a.internalTiming.referenceClockSourceFlag));
  EXPECT_FALSE(valueOf<bool>(a.internalClocking.referenceClockExportFlag));
}

TEST(ScopeExpert, EnabledChannelsSetTheInterleaveFactor) {
  struct Case {
    bool first, second;
    uint32_t enabled, interleave;
  };
  // One enabled channel gives an interleave factor of 1 whichever channel it is; both channels
  // give 2.
  for (const Case c : {Case{true, true, 2, 2}, Case{true, false, 1, 1}, Case{false, true, 1, 1}}) {
    ExpertRig rig;
    rig.attribute<bool>(1250005, "0").setValue(c.first);
    rig.attribute<bool>(1250005, "1").setValue(c.second);
    rig.verify();
    qvsdo::ChannelMaskNodeGroup& mask = rig.expert->commitSettings().channelMask;
    EXPECT_EQ(valueOf<uint32_t>(mask.enabledChannels), c.enabled);
    EXPECT_EQ(valueOf<uint32_t>(mask.interleaveFactor), c.interleave);
  }
}

TEST(ScopeExpert, ExportedSynchronizationTerminalsAreQualifiedWithTheRoutingDevice) {
  ExpertRig rig(Board::recording);
  // After this change the exported terminals carry the routing device name as a path prefix.
  // Commit also passes a different first argument to commitStartTrigger than the 6 seen in the
  // commit-order test.
  rig.attribute<std::string>(1150053).setValue("VAL_SW_TRIG_FUNC");
  rig.verify();
  qvsdo::InternalClockingAttributeGroup& clocking = rig.set->internalClocking;
  EXPECT_EQ(valueOf<std::string>(clocking.exportedSyncPulseTerminal), "/PXI1Slot4/ExportedSyncPulse");
  EXPECT_EQ(valueOf<std::string>(clocking.exportedStartTriggerTerminal), "/PXI1Slot4/ExportedStartTrigger");
  EXPECT_EQ(valueOf<std::string>(clocking.exportedReferenceTriggerTerminal),
            "/PXI1Slot4/ExportedReferenceTrigger");
  rig.hardware.calls.clear();
  rig.commit();
  const auto& calls = rig.hardware.calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "commitStartTrigger(1004, 1)"), calls.end());
}

// A refused setting: a label for messages, the change to make after a clean verify, and the
// attribute id and channel used to reset it. A null channel means a device-wide attribute.
struct EnforcedCase {
  const char* name;
  std::function<void(ExpertRig&)> set;
  uint32_t id;
  const char* channel;
};

TEST(ScopeExpert, AttributesThatMustKeepTheirDefaultFailTheVerifyUntilReset) {
  const EnforcedCase cases[] = {
      {"TIS", [](ExpertRig& r) { r.attribute<bool>(1150128, "1").setValue(true); }, 1150128, "1"},
      {"maximum bandwidth", [](ExpertRig& r) { r.attribute<double>(1150321).setValue(1e9); }, 1150321,
       nullptr},
      {"advance holdoff", [](ExpertRig& r) { r.attribute<double>(1150366).setValue(1e-6); }, 1150366,
       nullptr},
  };
  for (const EnforcedCase& c : cases) {
    ExpertRig rig;
    // A first clean verify ensures the later failure comes from the change alone.
    rig.verify();
    c.set(rig);
    const qvtest::RaisedError e = qvtest::raised([&] { rig.verify(); });
    EXPECT_EQ(e.code, kInvalidValue) << c.name;
    EXPECT_EQ(e.file, "midt/builders/DefaultEnforcer") << c.name;
    // The attribute is found in the registry by id and channel and reset through
    // ResetableInterface. A dynamic_cast to a reference throws std::bad_cast if the attribute
    // lacks that interface.
    dynamic_cast<iattr::ResetableInterface&>(rig.registry.findAttribute(c.id, c.channel)).reset();
    EXPECT_FALSE(qvtest::raised([&] { rig.verify(); }).thrown) << c.name;
  }
}

TEST(ScopeExpert, EdgeLevelsMustLieInTheTriggerChannelsRangeAndUserLevelsWin) {
  ExpertRig rig;
  rig.attribute<std::string>(1250013).setValue("1");
  rig.attribute<int32_t>(1250012).setValue(1);
  rig.attribute<double>(1250001, "1").setValue(10.0);
  // With a range of 10 on the trigger channel, a level of 5.5 is refused and the 4.5 below is
  // accepted. The error names the level attribute.
  rig.attribute<double>(1250017).setValue(5.5);
  const qvtest::RaisedError e = qvtest::raised([&] { rig.verify(); });
  EXPECT_EQ(e.code, kInvalidValue);
  EXPECT_NE(e.orderedData.find("\"value\":1250017"), std::string::npos) << e.json;

  rig.attribute<double>(1250017).setValue(4.5);
  rig.verify();
  qvsdo::TriggerNodeGroup& trigger = rig.expert->commitSettings().trigger;
  // The level the device derived is copied both into the commit setting and into the session's
  // override attribute.
  const int32_t computed = valueOf<int32_t>(rig.expert->deviceVertices().triggerLowLevel);
  EXPECT_EQ(valueOf<int32_t>(trigger.triggerLowLevel), computed);
  EXPECT_EQ(valueOf<int32_t>(rig.set->trigger.lowThresholdOverride), computed);

  // A user value written to this attribute afterwards replaces the derived level in the commit
  // setting.
  rig.attribute<int32_t>(1150227).setValue(100);
  rig.verify();
  EXPECT_EQ(valueOf<int32_t>(trigger.triggerLowLevel), 100);
}

}  // namespace
}  // namespace experttest
