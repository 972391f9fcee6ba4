/*
 * Drives each commit builder against RecordingHardware, which stores every hardware call as a
 * formatted string, then compares the exact list of calls. setValue gives nodes their values
 * before the first walk, and change alters a node between walks. Besides the arguments passed, the
 * tests pin down when a builder calls at all. The reference clock export stays silent until it is
 * first switched on. A failed call runs again on the next walk, and a walk with nothing changed
 * makes no call.
 */
#include <gtest/gtest.h>

#include <boost/optional.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "GraphValues.h"
#include "RaisedError.h"
#include "RecordingHardware.h"
#include "TestRootNode.h"
#include "midt/ValueNodes.h"
#include "qvsdo/CommitSettingsNodeGroup.h"
#include "qvsdo/builders/CommitBuilders.h"

namespace {

using scopetest::change;
using scopetest::setValue;
using Calls = std::vector<std::string>;

TEST(CommitBuilders, ChannelCommitPassesTheChannelSettings) {
  qvtest::RecordingHardware hardware;
  qvsdo::ChannelCommitNodeGroup settings;
  setValue(settings.impedanceSetting, 50.0);
  setValue(settings.verticalRangeSetting, 2.0);
  setValue(settings.verticalOffsetSetting, -0.25);
  setValue(settings.bandwidthSetting, 2e8);
  setValue(settings.couplingSetting, qvsdo::kVerticalCouplingAc);
  setValue(settings.digitalCorrectionEnabled, true);
  setValue(settings.digitalRangeAdjust, 1.5);
  qvtest::TestRootNode root;
  root.make<qvsdo::ChannelCommitBuilder>(1u, hardware, settings);
  root.resolve();
  // Doubles print in default stream format, so 2e8 appears as 2e+08; the AC coupling value appears
  // as 0.
  EXPECT_EQ(hardware.calls, Calls{"commitChannelVertical(1, 50, 2, -0.25, 2e+08, 0, true, 1.5)"});
}

// The number of records is fixed at 3 and padding at 64; only the pretrigger and posttrigger
// counts, the beyond-memory flag and the mask vary. root is declared last, so it is destroyed
// before the hardware and the nodes its builder refers to.
struct RecordsGraph {
  RecordsGraph(uint64_t pretrigger, uint64_t posttrigger, bool beyondMemory, uint32_t mask) {
    setValue<uint64_t>(records, 3);
    setValue(pre, pretrigger);
    setValue(post, posttrigger);
    setValue(beyond, beyondMemory);
    setValue(channels, qvsdo::ChannelSet{mask});
    setValue<uint64_t>(padding, 64);
    root.make<qvsdo::RecordsCommitBuilder>(hardware, records, pre, post, beyond, channels, padding);
  }

  qvtest::RecordingHardware hardware;
  midt::IntermediateNode<uint64_t> records{"Number of records"};
  midt::IntermediateNode<uint64_t> pre{"Number of pretrig samples"};
  midt::IntermediateNode<uint64_t> post{"Number of posttrig samples"};
  midt::IntermediateNode<bool> beyond{"Enable Records > Memory"};
  midt::IntermediateNode<qvsdo::ChannelSet> channels{"Bitmask of enabled channels"};
  midt::IntermediateNode<uint64_t> padding{"Record Padding in Samples"};
  qvtest::TestRootNode root;
};

TEST(CommitBuilders, RecordsCommit) {
  struct Case {
    uint64_t pre, post;
    bool beyondMemory;
    uint32_t mask;
    const char* call;
  };
  // Traced first case: the arguments are 3 records, a record size of pre + post = 100 + 900 =
  // 1000, a pretrigger of 100, and the beyond-memory flag negated (false becomes true). Next comes
  // a value that is 1 for the empty mask and the mask value itself in the other cases here,
  // followed by padding 64.
  const Case cases[] = {
      {100, 900, false, 0, "commitRecords(3, 1000, 100, true, 1, 64)"},
      {0, 64, true, 0b10, "commitRecords(3, 64, 0, false, 2, 64)"},
      {5, 5, false, 0b11, "commitRecords(3, 10, 5, true, 3, 64)"},
  };
  for (const Case& c : cases) {
    RecordsGraph graph(c.pre, c.post, c.beyondMemory, c.mask);
    graph.root.resolve();
    EXPECT_EQ(graph.hardware.calls, Calls{c.call});
  }
}

TEST(CommitBuilders, ReferenceTriggerCommit) {
  using qvsdo::TriggerType;
  using Slope = midt::types::OptionalTriggerSlope;
  using Window = midt::types::OptionalTriggerWindowMode;
  struct Case {
    TriggerType type;
    Slope slope;
    Window window;
    int32_t slopeOrWindow;
  };
  // The last integer carries the slope for edge and hysteresis triggers: positive, or unset on an
  // edge trigger, gives 1, and negative gives 0. For window triggers it carries the window mode
  // instead: leaving gives 1, and entering or unset gives 0.
  const Case cases[] = {
      {qvsdo::kTriggerTypeEdge, boost::none, boost::none, 1},
      {qvsdo::kTriggerTypeEdge, qvsdo::kTriggerSlopeNegative, boost::none, 0},
      {qvsdo::kTriggerTypeHysteresis, qvsdo::kTriggerSlopePositive, qvsdo::kTriggerWindowModeEntering, 1},
      {qvsdo::kTriggerTypeWindow, boost::none, qvsdo::kTriggerWindowModeLeaving, 1},
      {qvsdo::kTriggerTypeWindow, qvsdo::kTriggerSlopePositive, qvsdo::kTriggerWindowModeEntering, 0},
      {qvsdo::kTriggerTypeWindow, qvsdo::kTriggerSlopePositive, boost::none, 0},
  };
  for (const Case& c : cases) {
    qvtest::RecordingHardware hardware;
    qvsdo::TriggerNodeGroup trigger;
    setValue(trigger.triggerType, c.type);
    setValue(trigger.triggerSlope, c.slope);
    setValue(trigger.windowMode, c.window);
    setValue(trigger.triggerLowLevel, -3);
    setValue(trigger.triggerHighLevel, 2);
    setValue(trigger.highResolutionTrigger, true);
    setValue(trigger.analogTriggerChannel, 1u);
    setValue(trigger.autoTrigger, qvsdo::kTriggerModifierAutoTrigger);
    setValue(trigger.autoTriggerLongWaitTime, 250000u);
    setValue(trigger.autoTriggerShortWaitTime, 1000u);
    setValue(trigger.triggerCoupling, qvsdo::kTriggerCouplingDc);
    qvtest::TestRootNode root;
    root.make<qvsdo::ReferenceTriggerCommitBuilder>(hardware, trigger);
    // With the levels set above, the high level is 2 × 4294967295 = 8589934590 and the low level
    // is -3 × 4294967295 = -12884901885.
    root.resolve();
    // Levels are the 32-bit words times 2^32 - 1: the high level first.
    EXPECT_EQ(hardware.calls, Calls{"commitReferenceTrigger(1, " + std::to_string(c.type) +
                                    ", 8589934590, -12884901885, true, " + std::to_string(c.slopeOrWindow) +
                                    ", 2, 250000, 1000, 1)"});
  }
}

// Both builders share one root, and their calls are expected in this order. Terminals appear as
// integers, PxiClk as 3 and InternalTimebase as 2, matching the ClockingTerminal mapping.
TEST(CommitBuilders, ClockingAndMtickCommits) {
  qvtest::RecordingHardware hardware;
  midt::IntermediateNode<qvsdo::ClockingTerminal> referenceSource("Reference Clock Source");
  midt::IntermediateNode<double> referenceRate("Reference Clock Rate (Hz)");
  midt::IntermediateNode<qvsdo::ClockingTerminal> sampleSource("Sample Clock Source");
  midt::IntermediateNode<double> sampleRate("Sample Clock Rate (Hz)");
  setValue(referenceSource, qvsdo::kClockingTerminalPxiClk);
  setValue(referenceRate, 1e8);
  setValue(sampleSource, qvsdo::kClockingTerminalInternalTimebase);
  setValue(sampleRate, 1e9);
  qvsdo::SynchronizationNodeGroup sync;
  setValue(sync.startTriggerIsMtick, true);
  setValue(sync.isStartTriggerMaster, false);
  setValue(sync.referenceTriggerIsMtick, false);
  setValue(sync.isReferenceTriggerMaster, true);
  qvtest::TestRootNode root;
  root.make<qvsdo::ClockingCommitBuilder>(hardware, referenceSource, referenceRate, sampleSource, sampleRate);
  root.make<qvsdo::MtickTriggerCommitBuilder>(hardware, sync.startTriggerIsMtick, sync.isStartTriggerMaster,
                                              sync.referenceTriggerIsMtick, sync.isReferenceTriggerMaster);
  root.resolve();
  EXPECT_EQ(hardware.calls, (Calls{"commitReferenceAndSampleClocks(3, 1e+08, 2, 1e+09)",
                                   "commitMtickTriggers(true, false, false, true)"}));
}

// The offset is applied only when the external sample clock is off and a reference source other
// than NoSource is set; every other combination makes no call.
TEST(CommitBuilders, SampleClockOffsetOnlyOnTheOwnClockWithAReference) {
  struct Case {
    bool external;
    qvsdo::ClockingTerminal reference;
    bool called;
  };
  const Case cases[] = {
      {false, qvsdo::kClockingTerminalPxiClk, true},   {false, qvsdo::kClockingTerminalClkIn, true},
      {true, qvsdo::kClockingTerminalPxiClk, false},   {false, qvsdo::kClockingTerminalNoSource, false},
      {true, qvsdo::kClockingTerminalNoSource, false},
  };
  for (const Case& c : cases) {
    qvtest::RecordingHardware hardware;
    midt::IntermediateNode<double> offset("Absolute Sample Clock Offset in Seconds");
    midt::IntermediateNode<bool> external("External Sample Clock In Use");
    midt::IntermediateNode<qvsdo::ClockingTerminal> reference("Reference Clock Source");
    setValue(offset, -2.5e-10);
    setValue(external, c.external);
    setValue(reference, c.reference);
    qvtest::TestRootNode root;
    root.make<qvsdo::AbsoluteSampleClockOffsetCommitBuilder>(hardware, offset, external, reference);
    root.resolve();
    EXPECT_EQ(hardware.calls, c.called ? Calls{"adjustSampleClockOffset(-2.5e-10, true)"} : Calls{})
        << c.external << " " << c.reference;
  }
}

// Holds a single export builder over one terminal node; the initial value is set before the
// builder is made.
struct ExportGraph {
  explicit ExportGraph(qvsdo::ClockingTerminal initial) {
    setValue(terminal, initial);
    root.make<qvsdo::ExportedReferenceClockBuilder>(hardware, terminal);
  }

  qvtest::RecordingHardware hardware;
  midt::IntermediateNode<qvsdo::ClockingTerminal> terminal{"Reference Clock Export Terminal"};
  qvtest::TestRootNode root;
};

// Resolving with NoSource makes no call, even after a change to NoSource. Once ClkOut (5) has been
// committed, each later change commits again, including a second change to the same NoSource value
// (1).
TEST(CommitBuilders, ReferenceClockExportIsSilentUntilFirstSwitchedOn) {
  ExportGraph graph(qvsdo::kClockingTerminalNoSource);
  graph.root.resolve();
  change(graph.terminal, qvsdo::kClockingTerminalNoSource);
  graph.root.resolve();
  EXPECT_TRUE(graph.hardware.calls.empty());
  for (qvsdo::ClockingTerminal terminal :
       {qvsdo::kClockingTerminalClkOut, qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalNoSource}) {
    change(graph.terminal, terminal);
    graph.root.resolve();
  }
  EXPECT_EQ(graph.hardware.calls, (Calls{"commitReferenceClockExport(5)", "commitReferenceClockExport(1)",
                                         "commitReferenceClockExport(1)"}));
}

// The failing ClkOut call is still recorded, but the export does not count as switched on. The
// later change to NoSource therefore makes no call.
TEST(CommitBuilders, ExportStaysOffWhileTheFirstExportCallFails) {
  ExportGraph graph(qvsdo::kClockingTerminalClkOut);
  graph.hardware.failOn("commitReferenceClockExport");
  EXPECT_TRUE(qvtest::raised([&] { graph.root.resolve(); }).thrown);
  graph.hardware.failing.clear();
  change(graph.terminal, qvsdo::kClockingTerminalNoSource);
  graph.root.resolve();
  EXPECT_EQ(graph.hardware.calls, Calls{"commitReferenceClockExport(5)"});
}

// The failing call is recorded on each walk, and the board's own error passes through unchanged.
// After the failure is cleared, one successful call follows, and the final walk with nothing
// changed adds none: 2 failed calls + 1 successful call = 3.
TEST(CommitBuilders, FailedHardwareCallRunsAgainInTheNextWalk) {
  RecordsGraph graph(100, 900, false, 1);
  graph.hardware.failOn("commitRecords");
  for (int walk = 0; walk < 2; ++walk) {
    const qvtest::RaisedError error = qvtest::raised([&] { graph.root.resolve(); });
    EXPECT_EQ(error.code, graph.hardware.failureCode);
    EXPECT_EQ(error.file, "tests/support/RecordingHardware");  // the board's own report, unchanged
  }
  graph.hardware.failing.clear();
  graph.root.resolve();
  graph.root.resolve();  // nothing changed since the successful walk
  EXPECT_EQ(graph.hardware.calls, Calls(3, "commitRecords(3, 1000, 100, true, 1, 64)"));
}

}  // namespace
