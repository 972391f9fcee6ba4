// Configuration and status operations of the real board: hardware codes, filter updates, triggers,
// clocks and the device status.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Qv7391uTestControl.h"
#include "QvFpgaTestControl.h"
#include "RaisedError.h"
#include "RealBoardRig.h"
#include "hardware/Conversion.h"
#include "qvHsaiDevCaps/GroupB/Moonrise1GSpsDevCaps.h"

namespace realboard_test {
namespace {

namespace conv = qv7391API::conversion;
using qvtest::raised;

TEST(Conversion, HardwareCodesOfTheAttributeValues) {
  // full is the full bandwidth passed to bandwidthFilter. The 20000000.000001 request still
  // selects filter 2, like 20 MHz exactly, so the match tolerates a tiny excess. Requests of 25
  // MHz and 0 select filter 0 with no settling and pass the request through as the analog
  // bandwidth.
  const double full = 4e8;
  struct Bandwidth {
    double requested;
    uint8_t filter;
    uint32_t settling;
    double analog;
  };
  for (const Bandwidth& c :
       {Bandwidth{20e6, 2, 16, full}, Bandwidth{20000000.000001, 2, 16, full}, Bandwidth{30e6, 1, 16, full},
        Bandwidth{25e6, 0, 0, 25e6}, Bandwidth{0, 0, 0, 0}}) {
    const conv::BandwidthChoice choice = conv::bandwidthFilter(c.requested, full);
    EXPECT_EQ(choice.filter.selection, c.filter) << c.requested;
    EXPECT_EQ(choice.filter.settling, c.settling) << c.requested;
    EXPECT_EQ(choice.analogBandwidth, c.analog) << c.requested;
  }
  struct Filter {
    double value;
    uint8_t selection;
    uint32_t settling;
  };
  // 450 and 90 map to selections 2 and 1, with settling times 4000 and 18000. Both 0 and 100 fall
  // back to selection 0 with settling 16, so a value that matches no filter is not refused.
  for (const Filter& c : {Filter{450, 2, 4000}, Filter{90, 1, 18000}, Filter{0, 0, 16}, Filter{100, 0, 16}}) {
    EXPECT_EQ(conv::highPassFilter(c.value).selection, c.selection) << c.value;
    EXPECT_EQ(conv::highPassFilter(c.value).settling, c.settling) << c.value;
  }
  // c.value here carries a trigger-coupling enumerator as an integer. Unlike the high-pass
  // fallback, inputs 1 and 1001 both give selection 0 with zero settling.
  for (const Filter& c : {Filter{3, 1, 16}, Filter{4, 2, 16}, Filter{1, 0, 0}, Filter{1001, 0, 0}}) {
    const auto coupling = static_cast<qvsdo::TriggerCoupling>(static_cast<int32_t>(c.value));
    EXPECT_EQ(conv::triggerFilter(coupling).selection, c.selection) << c.value;
    EXPECT_EQ(conv::triggerFilter(coupling).settling, c.settling) << c.value;
  }
  struct Code {
    int32_t in;
    int64_t out;
  };
  // Several inputs share an output: 1 and 1001 both give kind 1, and 5 and 6 both give 0.
  for (const Code& c :
       {Code{6, 0}, Code{1, 1}, Code{1001, 1}, Code{1003, 2}, Code{1004, 3}, Code{1002, 4}, Code{5, 0}}) {
    EXPECT_EQ(conv::referenceTriggerKind(static_cast<qvsdo::TriggerType>(c.in)), c.out) << c.in;
  }
  // Only 1002 and 1004 give a nonzero secondary source; 1 and 6 give 0.
  for (const Code& c : {Code{1002, 2}, Code{1004, 1}, Code{1, 0}, Code{6, 0}}) {
    EXPECT_EQ(conv::secondaryTriggerSource(static_cast<qvsdo::TriggerType>(c.in)), c.out) << c.in;
  }
  // 3, 4 and 7 give distinct nonzero reference clock codes; 2 and 6 give 0.
  for (const Code& c : {Code{3, 2}, Code{4, 1}, Code{7, 3}, Code{2, 0}, Code{6, 0}}) {
    EXPECT_EQ(conv::referenceClockSource(static_cast<qvsdo::ClockingTerminal>(c.in)), c.out) << c.in;
  }
  EXPECT_EQ(conv::impedanceCode(50.0), 1);
  // 50 scaled by (1 + 1e-13) still gives code 1, so the impedance comparison allows a small
  // relative tolerance.
  EXPECT_EQ(conv::impedanceCode(50.0 * (1 + 1e-13)), 1);
  EXPECT_EQ(conv::impedanceCode(1e6), 2);
  EXPECT_EQ(conv::couplingCode(qvsdo::kVerticalCouplingAc), 2);
  EXPECT_EQ(conv::couplingCode(qvsdo::kVerticalCouplingDc), 1);
  // levelWord is expected to return this input unchanged, all ones for -1.0, and 0 for NaN and for
  // 1e30.
  EXPECT_EQ(conv::levelWord(0x0001400000000000), 0x0001400000000000u);
  EXPECT_EQ(conv::levelWord(-1.0), ~uint64_t{0});
  EXPECT_EQ(conv::levelWord(std::nan("")), 0u);
  EXPECT_EQ(conv::levelWord(1e30), 0u);
}

TEST(Conversion, GroundCouplingIsRefused) {
  // Ground coupling is refused in the conversion itself. The error records its file, line and a
  // "comment" entry in the ordered data.
  const qvtest::RaisedError e = raised([] { conv::couplingCode(qvsdo::kVerticalCouplingGround); });
  EXPECT_EQ(e.code, static_cast<int32_t>(0xBFFA9126));
  EXPECT_EQ(e.constant, "qvmxl::kErrorInvalidAttributeValue");
  EXPECT_EQ(e.file, "hardware/Conversion");
  EXPECT_EQ(e.line, 150);
  EXPECT_NE(e.orderedData.find(R"("comment":"Invalid vertical coupling")"), std::string::npos);
}

// Each test starts from a board that has been brought up. The bring-up's commit calls are cleared
// and mark_ is set past its writes, so the helpers report only what the test itself causes.
class ConfigurationTest : public RealBoardTest {
 protected:
  void SetUp() override {
    RealBoardTest::SetUp();
    board_ = create();
    commit_ = parts_->commit;
    commit_->clearCalls();
    // filterEvents and newWrites share mark_, and each moves it to the end of the log. Mixing them
    // in one test means each sees only the writes made since the last call to either.
    mark_ = writesByBlock().size();
  }

  // The filters block's writes since the last look, as "bandwidth 0=2" and "strobe 0".
  std::vector<std::string> filterEvents() {
    // These names are indexed by the filters block offsets 0 to 2.
    static const char* const kNames[] = {"bandwidth", "highpass", "trigger"};
    const std::vector<BlockWrite> all = writesByBlock();
    std::vector<std::string> events;
    uint64_t selected = 0;  // the channel select register, followed from the start
    // The scan starts at index 0 rather than at mark_, so a channel select written before the mark
    // is still known. Only writes at or after mark_ produce events.
    for (size_t i = 0; i < all.size(); ++i) {
      const BlockWrite& w = all[i];
      if (w.block != 2005) continue;
      if (w.offset == 3) selected = w.value;
      if (i < mark_) continue;
      // For example, writing 2 to offset 0 while channel 0 is selected yields "bandwidth 0=2".
      if (w.offset <= 2) {
        events.push_back(std::string(kNames[w.offset]) + " " + std::to_string(selected) + "=" +
                         std::to_string(w.value));
      }
      if (w.offset == 4 && (w.value & 1) != 0) events.push_back("strobe " + std::to_string(selected));
    }
    mark_ = all.size();
    return events;
  }

  // Writes of every block since the last look.
  std::vector<BlockWrite> newWrites() {
    std::vector<BlockWrite> all = writesByBlock();
    // std::min keeps the begin iterator within the log should mark_ exceed the current write
    // count.
    std::vector<BlockWrite> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, all.size())),
                                  all.end());
    mark_ = all.size();
    return fresh;
  }

  std::vector<double> settlingTimes() const {
    std::vector<double> times;
    // Each entry is the first argument of a setSettlingTime call made since the last clearCalls.
    for (const auto& call : commit_->callsTo("setSettlingTime")) times.push_back(call.arguments.at(0));
    return times;
  }

  void vertical(double bandwidth, qvsdo::VerticalCoupling coupling = qvsdo::kVerticalCouplingDc,
                double range = 1.0) {
    // Only the bandwidth, coupling and range vary; channel 0 and the remaining arguments are
    // fixed.
    board_->commitChannelVertical(0, 50.0, range, 0.0, bandwidth, coupling, true, 1.0);
  }

  std::shared_ptr<qv7391API::MoonriseHardware> board_;
  // Not owned here; it is copied from parts_->commit in SetUp.
  LoggedCommit* commit_ = nullptr;
  size_t mark_ = 0;
};

TEST_F(ConfigurationTest, BandwidthFilterIsUpdatedOnlyWhenItChanges) {
  hsaiGroupB::Moonrise1GSpsDevCaps caps;
  caps.initialize();
  // Moves the mark to the present, so the next call reports only the writes made by vertical().
  filterEvents();
  vertical(20e6);
  EXPECT_EQ(filterEvents(), (std::vector<std::string>{"bandwidth 0=2", "strobe 0"}));
  EXPECT_EQ(settlingTimes(), (std::vector<double>{16}));
  const auto committed = commit_->callsTo("commitChannelSettings");
  ASSERT_EQ(committed.size(), 1u);
  EXPECT_EQ(committed[0].arguments.at(0), 1.0);
  // The full bandwidth reaches the front end: the widest bandwidth type.
  EXPECT_EQ(committed[0].recordAs<hsaiGroupB::ChannelSettings>().bandwidthType, 1);
  // setDigitalCorrection must be the last operation of a successful vertical commit.
  EXPECT_EQ(commit_->operations().back(), "setDigitalCorrection");

  commit_->clearCalls();
  vertical(20e6);
  // With the filter unchanged the selection register is still written, but there is no strobe and
  // no setSettlingTime call.
  EXPECT_EQ(filterEvents(), (std::vector<std::string>{"bandwidth 0=2"}));
  EXPECT_TRUE(settlingTimes().empty());

  commit_->clearCalls();
  // 25 MHz goes on to the verify as it is: the narrow bandwidth type, for which the sample
  // calibration has no constants, where the full bandwidth above had them.
  const qvtest::RaisedError narrow = raised([&] { vertical(25e6); });
  EXPECT_EQ(narrow.constant, "hsaiCalDataErrors::kErrorChannelConfigurationNotFound");
  // The change from 2 to 0 is strobed and its settling time of 0 is set before the verify refuses,
  // so the new filter stays written after the failure.
  EXPECT_EQ(filterEvents(), (std::vector<std::string>{"bandwidth 0=0", "strobe 0"}));
  EXPECT_EQ(settlingTimes(), (std::vector<double>{0}));
}

TEST_F(ConfigurationTest, HighPassFilter) {
  struct Case {
    double frequency;
    std::vector<std::string> events;
    std::vector<double> settling;
  };
  // The last case repeats 0 after the third, so the selection is rewritten without a strobe or
  // settling time, the same change-only rule as the bandwidth filter.
  const std::vector<Case> cases = {{450, {"highpass 1=2", "strobe 1"}, {4000}},
                                   {90, {"highpass 1=1", "strobe 1"}, {18000}},
                                   {0, {"highpass 1=0", "strobe 1"}, {16}},
                                   {0, {"highpass 1=0"}, {}}};
  filterEvents();
  for (const Case& c : cases) {
    commit_->clearCalls();
    board_->setHighPassFilter(1, c.frequency);
    EXPECT_EQ(filterEvents(), c.events) << c.frequency;
    EXPECT_EQ(settlingTimes(), c.settling) << c.frequency;
  }
  // Channel 2 lies outside the board's two channels (getNumberOfChannels returns 2 below) and
  // raises -52005.
  EXPECT_EQ(raised([&] { board_->setHighPassFilter(2, 450); }).code, -52005);
}

TEST_F(ConfigurationTest, VerticalFailuresKeepTheFilterWrittenBefore) {
  filterEvents();
  // The bandwidth filter is written, strobed and given its settling time before the ground
  // coupling is converted and refused, and no other commit operation follows.
  const qvtest::RaisedError ground = raised([&] { vertical(20e6, qvsdo::kVerticalCouplingGround); });
  EXPECT_EQ(ground.code, static_cast<int32_t>(0xBFFA9126));
  EXPECT_EQ(ground.file, "hardware/Conversion");
  EXPECT_EQ(filterEvents(), (std::vector<std::string>{"bandwidth 0=2", "strobe 0"}));
  EXPECT_EQ(commit_->operations(), (std::vector<std::string>{"setSettlingTime"}));

  // The verify's refusal and the commit's failure come through unchanged.
  commit_->clearCalls();
  // A range of 1e6 is refused by the verify, whose error keeps its own file rather than being
  // re-raised from MoonriseHardware. The 30 MHz request still switches the filter to 1 first.
  const qvtest::RaisedError range = raised([&] { vertical(30e6, qvsdo::kVerticalCouplingDc, 1e6); });
  EXPECT_TRUE(range.thrown);
  EXPECT_NE(range.file, "hardware/MoonriseHardware");
  EXPECT_EQ(filterEvents(), (std::vector<std::string>{"bandwidth 0=1", "strobe 0"}));
  EXPECT_EQ(commit_->operations(), (std::vector<std::string>{"setSettlingTime"}));

  // throwFrom makes commitChannelSettings raise this code, which must surface unchanged. Returning
  // to 20 MHz changes the filter back to 2, so it is strobed again.
  commit_->throwFrom("commitChannelSettings", static_cast<int32_t>(0xBFFA8306));
  EXPECT_EQ(raised([&] { vertical(20e6); }).code, static_cast<int32_t>(0xBFFA8306));
  EXPECT_EQ(filterEvents(), (std::vector<std::string>{"bandwidth 0=2", "strobe 0"}));
}

TEST_F(ConfigurationTest, ScalingTouchesNothing) {
  // The outputs start at values the call is expected to replace, so a positive halfSpan shows the
  // call wrote it.
  double halfSpan = 0.0;
  double offset = 1.0;
  board_->computeChannelScaling(0, 50.0, 1.0, 0.0, 4e8, qvsdo::kVerticalCouplingDc, true, 1.0, halfSpan,
                                offset);
  EXPECT_GT(halfSpan, 0.0);
  EXPECT_TRUE(newWrites().empty());
  EXPECT_TRUE(commit_->calls().empty());
}

TEST_F(ConfigurationTest, ReferenceAndSecondaryTriggers) {
  struct Case {
    qvsdo::TriggerType type;
    int32_t slope;
    int32_t autoMode;
    qvsdo::TriggerCoupling coupling;
    uint64_t kind;
    const char* filter;
  };
  filterEvents();
  for (const Case& c :
       {Case{qvsdo::kTriggerTypeImmediate, 1, 1, qvsdo::kTriggerCouplingDc, 0, "trigger 1=0"},
        Case{qvsdo::kTriggerTypeEdge, 0, 2, qvsdo::kTriggerCouplingHfReject, 1, "trigger 1=1"},
        Case{qvsdo::kTriggerTypeWindow, 1, 1, qvsdo::kTriggerCouplingLfReject, 2, "trigger 1=2"},
        Case{qvsdo::kTriggerTypeDigital, 0, 1, qvsdo::kTriggerCouplingDc, 4, "trigger 1=0"}}) {
    SCOPED_TRACE(c.type);
    // The test then scans the new writes for the control word at block 2002 offset 5 and the
    // trigger filter at block 2005 offset 2.
    board_->commitReferenceTrigger(1, c.type, 0.0, 0.0, false, c.slope, c.autoMode, 100, 10, c.coupling);
    std::vector<BlockWrite> writes = newWrites();
    uint64_t control = 0;
    bool filterSeen = false;
    for (const BlockWrite& w : writes) {
      if (w.block == 2002 && w.offset == 5) control = w.value;
      // filterSeen is overwritten by every trigger-filter write, so only the last one decides the
      // check.
      if (w.block == 2005 && w.offset == 2)
        filterSeen = std::string("trigger 1=") + std::to_string(w.value) == c.filter;
    }
    EXPECT_TRUE(filterSeen);
    // The low byte of the control word must be 1, bits 8 to 15 the expected kind, and bit 25 set
    // only when autoMode is 2.
    EXPECT_EQ(control & 0xFF, 1u);
    EXPECT_EQ((control >> 8) & 0xFF, c.kind);
    EXPECT_EQ((control >> 25) & 1, c.autoMode == 2 ? 1u : 0u);
  }

  struct Secondary {
    // A member-function pointer lets one loop drive three commit methods with the same signature.
    // Each call must produce exactly one write to block 2002 at the given offset.
    void (qv7391API::MoonriseHardware::*commit)(qvsdo::TriggerType, qvsdo::TriggerSlope);
    qvsdo::TriggerType type;
    qvsdo::TriggerSlope slope;
    uint64_t offset;
    uint64_t value;
  };
  using H = qv7391API::MoonriseHardware;
  for (const Secondary& c :
       {Secondary{&H::commitStartTrigger, qvsdo::kTriggerTypeDigital, qvsdo::kTriggerSlopeNegative, 0, 0x12},
        Secondary{&H::commitAdvanceTrigger, qvsdo::kTriggerTypeSoftware, qvsdo::kTriggerSlopePositive, 1,
                  0x01},
        Secondary{&H::commitArmReferenceTrigger, qvsdo::kTriggerTypeDigital, qvsdo::kTriggerSlopePositive, 2,
                  0x02},
        Secondary{&H::commitArmReferenceTrigger, qvsdo::kTriggerTypeImmediate, qvsdo::kTriggerSlopePositive,
                  2, 0x00}}) {
    ((*board_).*c.commit)(c.type, c.slope);
    const auto writes = newWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].block, 2002);
    EXPECT_EQ(writes[0].offset, c.offset);
    EXPECT_EQ(writes[0].value, c.value);
  }
}

TEST_F(ConfigurationTest, TimingDecimationTriggersAndProbeCompensation) {
  newWrites();
  board_->commitTriggerHoldoffs(7, 9);
  board_->commitTriggerDelay(0);
  board_->commitTriggerDelay(5);
  board_->commitDecimationFactor(4);
  // Five calls with which from 0 to 4 are expected to give only four writes to offset 11, with
  // values 1, 4, 8 and 2, so one index writes nothing.
  for (uint32_t which = 0; which <= 4; ++which) board_->sendSoftwareTrigger(which);
  // These three calls are expected to give two writes to block 2006 offset 1, with values 1 then
  // 0.
  board_->enableProbeCompensation(3);
  board_->enableProbeCompensation(1);
  board_->enableProbeCompensation(0);
  std::vector<std::tuple<uint16_t, uint64_t, uint64_t>> seen;
  for (const BlockWrite& w : newWrites()) seen.emplace_back(w.block, w.offset, w.value);
  // A delay of 0 writes 0, while a delay of 5 writes 5 with bit 56 set, so a nonzero delay sets
  // bit 56 above the value.
  const uint64_t bit56 = uint64_t{1} << 56;
  EXPECT_EQ(seen, (std::vector<std::tuple<uint16_t, uint64_t, uint64_t>>{{2002, 7, 7},
                                                                         {2002, 8, 9},
                                                                         {2002, 9, 0},
                                                                         {2002, 9, bit56 | 5},
                                                                         {2001, 0, 4},
                                                                         {2002, 11, 1},
                                                                         {2002, 11, 4},
                                                                         {2002, 11, 8},
                                                                         {2002, 11, 2},
                                                                         {2006, 1, 1},
                                                                         {2006, 1, 0}}));
}

TEST_F(ConfigurationTest, ClocksAndClockExport) {
  struct Case {
    qvsdo::ClockingTerminal reference;
    qvsdo::ClockingTerminal sample;
    int32_t type;
    int32_t referenceCode;
    int32_t externalSource;
  };
  // With the internal timebase as the sample clock, the type is 0 and only the reference code is
  // checked. With an external sample terminal, the type is 1 and only the external source is
  // checked.
  for (const Case& c :
       {Case{qvsdo::kClockingTerminalPxiClk, qvsdo::kClockingTerminalInternalTimebase, 0, 2, 0},
        Case{qvsdo::kClockingTerminalClkIn, qvsdo::kClockingTerminalInternalTimebase, 0, 1, 0},
        Case{qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalClkIn, 1, 0, 0},
        Case{qvsdo::kClockingTerminalNoSource, qvsdo::kClockingTerminalPxieDstarA, 1, 0, 1}}) {
    commit_->clearCalls();
    board_->commitReferenceAndSampleClocks(c.reference, 10e6, c.sample, 1e9);
    const auto applied = commit_->callsTo("applyClockSettings");
    ASSERT_EQ(applied.size(), 1u);
    const auto& settings = applied[0].recordAs<hsaiGroupB::ClockSettings>();
    EXPECT_EQ(settings.sampleClockType, c.type);
    if (c.type == 0) {
      EXPECT_EQ(settings.referenceClockSource, c.referenceCode);
    } else {
      EXPECT_EQ(settings.externalSampleClockSource, c.externalSource);
    }
  }

  commit_->clearCalls();
  // Four exports give only three applyClockExport calls, so one terminal makes no call. ClkOut and
  // Aux0ClkOut both yield {2, 1}.
  for (qvsdo::ClockingTerminal terminal :
       {qvsdo::kClockingTerminalClkOut, qvsdo::kClockingTerminalAux0ClkOut, qvsdo::kClockingTerminalNoSource,
        qvsdo::kClockingTerminalInternalTimebase}) {
    board_->commitReferenceClockExport(terminal);
  }
  std::vector<std::vector<double>> exports;
  for (const auto& call : commit_->callsTo("applyClockExport")) exports.push_back(call.arguments);
  EXPECT_EQ(exports, (std::vector<std::vector<double>>{{2, 1}, {2, 1}, {0, 0}}));
}

TEST_F(ConfigurationTest, DeviceStatus) {
  struct Case {
    uint16_t word;
    uint32_t clocking;
    uint8_t overloads;
    qvsdo::DeviceStatusFlags expected;
  };
  // Every word carries 0x80, the status that lets bring-up succeed in BringUpTest; the added bits
  // and the clocking status select the faults.
  for (const Case& c : {Case{0x80, 0, 0, {false, false, false, false, 0, false}},
                        Case{0x80 | 0x08, 3, 2, {true, true, false, false, 2, false}},
                        Case{0x80 | 0x10, 0, 0, {false, false, true, false, 0, false}},
                        Case{0x80 | 0x20 | 0x04, 0, 1, {false, false, true, true, 1, false}},
                        Case{0x80 | 0x100 | 0x40, 0, 0, {false, false, false, false, 0, true}}}) {
    commit_->deviceStatusWord = c.word;
    commit_->overloads = c.overloads;
    qv7391u_test::setClockingStatus(devicePath_, c.clocking);
    qvsdo::DeviceStatusFlags flags;
    board_->getDeviceStatus(flags);
    SCOPED_TRACE(c.word);
    EXPECT_EQ(flags.clockFault, c.expected.clockFault);
    EXPECT_EQ(flags.pllUnlocked, c.expected.pllUnlocked);
    EXPECT_EQ(flags.statusFaultA, c.expected.statusFaultA);
    EXPECT_EQ(flags.dcPowerFault, c.expected.dcPowerFault);
    EXPECT_EQ(flags.overloadedChannels, c.expected.overloadedChannels);
    EXPECT_EQ(flags.statusFaultB, c.expected.statusFaultB);
    // isPllLocked must be the inverse of pllUnlocked, and getOverloadedChannels must report the
    // mock's overload count.
    EXPECT_EQ(board_->isPllLocked(), !c.expected.pllUnlocked);
    EXPECT_EQ(board_->getOverloadedChannels(), c.overloads);
  }
}

TEST_F(ConfigurationTest, ConstantOperationsTouchNothing) {
  newWrites();
  board_->commitCalSignal(qvsdo::kCalSignalDefault);
  board_->commitResolution(14, 1.0);
  EXPECT_FALSE(board_->queryOptionalCapability());
  EXPECT_FALSE(board_->isSimulated());
  EXPECT_EQ(board_->getNumberOfChannels(), 2u);
  EXPECT_TRUE(newWrites().empty());
  EXPECT_TRUE(commit_->calls().empty());

  commit_->temperature[0] = 41.5;
  // readTemperature returns the mock's first temperature entry.
  EXPECT_EQ(board_->readTemperature(), 41.5);
  board_->setInterleavingCorrectionEnabled(1, false);
  // The channel and the flag are the first two arguments recorded, followed by a 1.
  EXPECT_EQ(commit_->callsTo("setInterleavingCorrectionEnabled").at(0).arguments,
            (std::vector<double>{1, 0, 1}));
}

TEST_F(ConfigurationTest, AutoTriggerAndDatapathCounterAreReadFromTheBlocks) {
  // Writes 1 at offset 10 past block 2002's base in its target, which isAutoTriggered is expected
  // to read. The datapath counter reads 0 when nothing sets it.
  qvfpga_test::setTargetValue(rig_.session(), tree_->targetOf(2002),
                              static_cast<uint32_t>(tree_->baseOf(2002) + 10), 1);
  EXPECT_TRUE(board_->isAutoTriggered());
  EXPECT_EQ(board_->readDatapathCounter(), 0u);
}

TEST_F(RealBoardTest, AMissingPersonalityBlockFailsBeforeAnyWrite) {
  // Block 2002 is removed from block 2000's children before the tree is served. Bring-up still
  // succeeds, but operations needing the block raise -52006.
  qvtest::Block tree = boardTree();
  auto& children = qvtest::findBlock(tree, 2000).children;
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](const qvtest::Block& b) { return b.subsystemId == 2002; }),
                 children.end());
  serve(tree);
  auto board = create();
  // Comparing the bus access count before and after shows that the refused calls make no bus
  // access at all.
  const size_t before = qvfpga_test::busAccesses(rig_.session()).size();
  EXPECT_EQ(raised([&] {
              board->commitReferenceTrigger(0, qvsdo::kTriggerTypeEdge, 0, 0, false, 1, 1, 0, 0,
                                            qvsdo::kTriggerCouplingHfReject);
            }).code,
            -52006);
  EXPECT_EQ(raised([&] { board->sendSoftwareTrigger(0); }).code, -52006);
  EXPECT_EQ(qvfpga_test::busAccesses(rig_.session()).size(), before);
}

}  // namespace
}  // namespace realboard_test
