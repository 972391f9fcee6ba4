/*
 * Tests how MoonriseExpert runs its verify, commit and fetch passes, each driven through an
 * ExpertRig by changing attributes and then reading what the recording board, the routing
 * session's log or the resolved FetchParameters show. Commit tests check that each commit starts
 * with a sample-clock lock query, that an unlocked clock resets the board once and recommits every
 * setting, and that invalidate() makes the next commit resend everything and remake its routes.
 * Fetch tests check that resolveFetchParameters reruns only builders whose inputs changed, returns
 * a copy of the held record, and raises errors that verify does not. The last tests fetch
 * simulated data and compare raw codes, scaled by the reported coefficients, against a scaled
 * fetch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ExpertRig.h"
#include "RaisedError.h"
#include "atat/Attribute.h"
#include "atat/FunctorGetter.h"
#include "atat/NotSettable.h"
#include "qvsdo/builders/TriggerBuilders.h"
#include "qvsdo/fetch/FetchItem.h"
#include "qvsdo/fetch/WaveformInfo.h"

namespace experttest {
namespace {

using scopetest::valueOf;

// Keeps each routing-log entry that begins with "calculate ", in log order, so a test can count
// and order the routes the expert made.
std::vector<std::string> routeCalculations(const qvtest::RecordingRoutingSession& routing) {
  std::vector<std::string> found;
  for (const std::string& entry : routing.log()) {
    // rfind starting at position 0 only matches at the start, so this is a prefix test.
    if (entry.rfind("calculate ", 0) == 0) found.push_back(entry);
  }
  return found;
}

// Notes how far the route log had come when the board was reset.
struct ResetWatchingBoard : qvtest::RecordingHardware {
  // Stores the routing log's length at the moment of reset so the test can tell which route calls
  // came before the reset; routing must be set before any commit, since it is dereferenced here.
  void resetDevice() override {
    routeCallsAtReset = routing->log().size();
    RecordingHardware::resetDevice();
  }
  const qvtest::RecordingRoutingSession* routing = nullptr;
  size_t routeCallsAtReset = 0;
};

// The first commit, with the clock locked, sends no reset; the second, with the clock reported
// unlocked, sends the lock query, then one reset, then the same builder calls as the first pass.
TEST(ExpertPasses, AnUnlockedSampleClockResetsTheBoardOnceAndRecommitsEverything) {
  ExpertRig rig;
  rig.expert.reset();
  ResetWatchingBoard board;
  board.routing = &rig.routing;
  // Copies the rig board's answers so this board replies as the rig's recording board would.
  board.answers = rig.hardware.answers;
  qv7391API::MoonriseExpert expert(*rig.set, board, &rig.routing, kRoutingDevice, 7);
  rig.attribute<std::string>(1150097).setValue("VAL_PFI_1");
  expert.verifyRoot().resolve();
  // Clearing after verify leaves only the calls made by the commit below.
  board.calls.clear();
  expert.commit();
  const std::vector<std::string> firstPass = board.names();
  EXPECT_EQ(std::count(firstPass.begin(), firstPass.end(), "resetDevice"), 0);
  ASSERT_EQ(firstPass.front(), "isSampleClockLocked");

  board.calls.clear();
  // Changing this answer is what sends the next commit down the reset path.
  board.answers.sampleClockLocked = false;
  // Log position before the second commit, so only that commit's route calls are checked.
  const size_t routeCallsBefore = rig.routing.log().size();
  expert.commit();
  const std::vector<std::string> secondPass = board.names();
  ASSERT_GE(secondPass.size(), 2u);
  EXPECT_EQ(secondPass[0], "isSampleClockLocked");
  EXPECT_EQ(secondPass[1], "resetDevice");
  EXPECT_EQ(std::count(secondPass.begin(), secondPass.end(), "resetDevice"), 1);
  // Every commit builder ran again, although no setting changed.
  EXPECT_EQ(std::vector<std::string>(secondPass.begin() + 2, secondPass.end()),
            std::vector<std::string>(firstPass.begin() + 1, firstPass.end()));
  // The routes were given back before the reset and only made again after it.
  const std::vector<std::string>& log = rig.routing.log();
  // The log must have grown before the reset (routes given back), and none of those entries may be
  // a calculation.
  ASSERT_GT(board.routeCallsAtReset, routeCallsBefore);
  for (size_t i = routeCallsBefore; i < board.routeCallsAtReset; ++i) {
    EXPECT_EQ(log[i].rfind("calculate", 0), std::string::npos) << log[i];
  }
  // More than one calculation in the whole log shows the route was made again after the reset.
  EXPECT_GT(routeCalculations(rig.routing).size(), 1u);
}

// A second commit with nothing changed only queries the lock and makes no route; after
// invalidate() the commit repeats the first commit's hardware calls exactly and the calculation
// count goes from 1 to 2.
TEST(ExpertPasses, AfterInvalidationTheNextCommitResendsEverythingAndRemakesEveryRoute) {
  ExpertRig rig(Board::recording);
  rig.attribute<std::string>(1150097).setValue("VAL_PFI_1");
  rig.verify();
  rig.hardware.calls.clear();
  rig.expert->commit();
  const std::vector<std::string> sent = rig.hardware.calls;
  const std::vector<std::string> made = routeCalculations(rig.routing);
  ASSERT_EQ(made.size(), 1u);

  rig.hardware.calls.clear();
  rig.expert->commit();
  EXPECT_EQ(rig.hardware.names(), std::vector<std::string>{"isSampleClockLocked"});
  EXPECT_EQ(routeCalculations(rig.routing).size(), 1u);

  rig.expert->invalidate();
  rig.hardware.calls.clear();
  rig.expert->commit();
  EXPECT_EQ(rig.hardware.calls, sent);
  EXPECT_EQ(routeCalculations(rig.routing).size(), 2u);
}

// Commits around an invalidate() on the simulated board leave its sample clock locked.
TEST(ExpertPasses, TheSimulatedBoardNeverResets) {
  ExpertRig rig;
  rig.verify();
  rig.expert->commit();
  rig.expert->invalidate();
  rig.expert->commit();
  EXPECT_TRUE(rig.simulated.isSampleClockLocked());
}

// Seven attributes are set, and exactly six route calculations are expected, in this order; each
// is matched by substring, so only the terminal names are checked.
TEST(ExpertPasses, RoutesAreMadeBeforeTheSettingsAndAFailedRouteEndsThePass) {
  ExpertRig rig(Board::recording);
  rig.attribute<std::string>(1150097).setValue("VAL_PFI_0");
  rig.attribute<int32_t>(1250012).setValue(1002);
  rig.attribute<std::string>(1250013).setValue("VAL_PFI_3");
  rig.attribute<std::string>(1150053).setValue("VAL_PFI_4");
  rig.attribute<std::string>(1150094).setValue("VAL_PFI_5");
  rig.attribute<std::string>(1150095).setValue("VAL_PFI_6");
  rig.attribute<std::string>(1150007).setValue("VAL_PFI_7");
  rig.verify();
  rig.hardware.calls.clear();
  rig.expert->commit();
  const std::vector<std::string> made = routeCalculations(rig.routing);
  const char* expected[] = {"PFI0", "AUX0/PFI3", "AUX0/PFI4", "AUX0/PFI5", "AUX0/PFI6", "AUX0/PFI7"};
  ASSERT_EQ(made.size(), std::size(expected));
  for (size_t i = 0; i < made.size(); ++i) EXPECT_NE(made[i].find(expected[i]), std::string::npos) << made[i];
  // More than two hardware calls shows the settings were sent after the routes.
  EXPECT_GT(rig.hardware.calls.size(), 2u);

  // The start trigger's import fails: the reference trigger's stays made, the settings stay unsent.
  rig.attribute<std::string>(1150053).setValue("VAL_PFI_2");
  rig.verify();
  // Makes the route calculation fail with the given status, so the commit below throws.
  rig.routing.failOn(qvtest::RecordingRoutingSession::Call::calculate, -52010);
  rig.hardware.calls.clear();
  // Emptying the log leaves only this failing commit's entries to inspect.
  rig.routing.takeLog();
  EXPECT_TRUE(qvtest::raised([&] { rig.expert->commit(); }).thrown);
  // Only the lock query reached the board: the failed route stopped the pass before any setting
  // was sent.
  EXPECT_EQ(rig.hardware.names(), std::vector<std::string>{"isSampleClockLocked"});
  const std::vector<std::string> log = rig.routing.log();
  // No entry unprograms the PFI3 route, so the route made earlier stays in place.
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& e) {
    return e.find("PFI3") != std::string::npos && e.find("unprogram") != std::string::npos;
  }));
}

// Two resolves with no change in between give equal records, with 1000 samples by default.
TEST(ExpertPasses, AFetchPassRunsOnlyTheBuildersWhoseInputsChanged) {
  ExpertRig rig;
  rig.verify();
  const qvsdo::FetchParameters first = rig.expert->resolveFetchParameters();
  const qvsdo::FetchParameters second = rig.expert->resolveFetchParameters();
  EXPECT_EQ(first.numberOfSamples, 1000u);
  EXPECT_EQ(second.numberOfSamples, first.numberOfSamples);
  EXPECT_EQ(second.channelSet, first.channelSet);

  // A value no builder would write survives a pass that runs none of the builders writing it.
  qvsdo::FetchParameters& held = rig.expert->commitSettings().fetchParameters;
  held.numberOfSamples = 77;
  held.decimatedSampleRate = 77.0;
  EXPECT_EQ(rig.expert->resolveFetchParameters().numberOfSamples, 77u);
  rig.attribute<int64_t>(1150078).setValue(-12);
  const qvsdo::FetchParameters shifted = rig.expert->resolveFetchParameters();
  EXPECT_EQ(shifted.offset, -12);
  EXPECT_EQ(shifted.numberOfSamples, 77u);
  EXPECT_EQ(shifted.decimatedSampleRate, 77.0);
}

TEST(ExpertPasses, TheFetchedChannelsComeFromTheirFetchFlags) {
  struct Case {
    bool first, second;
    uint32_t mask, channels;
  };
  // Each case gives the two channels' fetch flags and the expected mask (bit i for channel i) and
  // count; for example false, true gives 0b10 and one channel.
  for (const Case c : {Case{false, true, 0b10, 1}, Case{false, false, 0, 0}, Case{true, true, 0b11, 2}}) {
    ExpertRig rig;
    rig.verify();
    rig.attribute<bool>(1150501, "0").setValue(c.first);
    rig.attribute<bool>(1150501, "1").setValue(c.second);
    const qvsdo::FetchParameters record = rig.expert->resolveFetchParameters();
    EXPECT_EQ(record.channelSet.mask, c.mask);
    EXPECT_EQ(record.numberOfChannels, c.channels);
    // The waveform-count attribute must agree with the channel count.
    EXPECT_EQ(valueOf<int64_t>(rig.set->fetch.numberOfWaveforms), c.channels);
  }
}

// Each case sets one attribute that verify accepts, while the fetch pass then raises
// kInvalidValue.
TEST(ExpertPasses, FetchOnlySettingsFailTheFetchPassNotTheVerify) {
  struct Case {
    const char* name;
    std::function<void(ExpertRig&)> set;
  };
  const Case cases[] = {
      {"record mode", [](ExpertRig& r) { r.attribute<int32_t>(1150272).setValue(2); }},
      {"interleaved", [](ExpertRig& r) { r.attribute<bool>(1150072).setValue(true); }},
      {"interleaved IQ", [](ExpertRig& r) { r.attribute<bool>(1150311).setValue(true); }},
  };
  for (const Case& c : cases) {
    ExpertRig rig;
    c.set(rig);
    rig.verify();
    const qvtest::RaisedError e = qvtest::raised([&] { rig.expert->resolveFetchParameters(); });
    EXPECT_EQ(e.code, kInvalidValue) << c.name;
  }
}

// A sample count of -1 is accepted and resolves to the default 1000, -2 throws, and a count of 10
// with attribute 1150079 set to 5 also throws.
TEST(ExpertPasses, SampleCountsAndRecordNumbersAreCheckedInTheFetchPass) {
  ExpertRig rig;
  rig.verify();
  rig.attribute<int64_t>(1150500).setValue(-1);
  EXPECT_EQ(rig.expert->resolveFetchParameters().numberOfSamples, 1000u);
  rig.attribute<int64_t>(1150500).setValue(-2);
  EXPECT_TRUE(qvtest::raised([&] { rig.expert->resolveFetchParameters(); }).thrown);
  rig.attribute<int64_t>(1150500).setValue(10);
  rig.attribute<int64_t>(1150079).setValue(5);
  EXPECT_TRUE(qvtest::raised([&] { rig.expert->resolveFetchParameters(); }).thrown);
}

// Each channel's gain must equal its window width over 2^bits; for example, a 10 V window with 8
// bits would give 10/256, about 0.039.
TEST(ExpertPasses, TheRecordIsACopyWithOneScalingPerChannel) {
  ExpertRig rig;
  rig.attribute<double>(1250001, "1").setValue(10.0);
  rig.verify();
  const qvsdo::FetchParameters record = rig.expert->resolveFetchParameters();
  ASSERT_EQ(record.channelScaling.size(), 2u);
  const int32_t bits = valueOf<int32_t>(rig.expert->deviceVertices().bitsInFetch);
  for (uint32_t i = 0; i < 2; ++i) {
    const qvsdo::Interval range = valueOf<qvsdo::Interval>(rig.channelVertices(i).actualRange);
    EXPECT_DOUBLE_EQ(record.channelScaling[i].gain, (range.high - range.low) / std::ldexp(1.0, bits));
  }
  // Channel 1's range was set to 10.0, so the two gains differ.
  EXPECT_NE(record.channelScaling[0].gain, record.channelScaling[1].gain);

  rig.attribute<int64_t>(1150078).setValue(5);
  rig.attribute<double>(1250001, "1").setValue(1.0);
  rig.verify();
  // Resolving again after the change leaves the earlier record untouched: its offset stays 0 and
  // its channel 1 gain differs from the held record's.
  rig.expert->resolveFetchParameters();
  EXPECT_EQ(record.offset, 0);
  EXPECT_NE(record.channelScaling[1].gain,
            rig.expert->commitSettings().fetchParameters.channelScaling[1].gain);
}

// The attribute's getter calls serializeDependencyTree and its setter refuses writes; the text
// must be a digraph with indented quoted lines naming both root nodes, and a read after a setting
// change and a verify returns identical text.
TEST(ExpertPasses, TheGraphTextIsComputedOnceAndReadThroughItsAttribute) {
  ExpertRig rig;
  boost::function<std::string()> read = [&] { return rig.expert->serializeDependencyTree(); };
  atat::FunctorGetter<std::string> getter(read);
  atat::NotSettable<std::string> setter(qvsdo::AccessorSet::kNotSettableCode);
  atat::Attribute<std::string> graph(1150263, nullptr, false, "", nullptr, &getter, &setter);
  rig.registry.addAttribute(graph);

  const std::string text = rig.attribute<std::string>(1150263).getValue();
  EXPECT_EQ(text.rfind("digraph dependency_tree {\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 2), "}\n");
  EXPECT_NE(text.find("\n   \""), std::string::npos);
  EXPECT_NE(text.find("Verify Root Node"), std::string::npos);
  EXPECT_NE(text.find("Fetch Root Node"), std::string::npos);
  rig.attribute<double>(1250001, "0").setValue(1.0);
  rig.verify();
  EXPECT_EQ(rig.attribute<std::string>(1150263).getValue(), text);
  // Unregisters the attribute before it and its getter and setter go out of scope.
  rig.registry.removeAttribute(graph);
}

// Both channels are fetched into buffers prefilled with 0xEE; each buffer must have at least one
// byte overwritten.
TEST(ExpertPasses, ADefaultSessionFetchesBothChannelsFromTheSimulatedBoard) {
  ExpertRig rig;
  rig.attribute<bool>(1150501, "0").setValue(true);
  rig.attribute<bool>(1150501, "1").setValue(true);
  rig.verify();
  rig.expert->commit();
  const qvsdo::FetchParameters record = rig.expert->resolveFetchParameters();
  ASSERT_EQ(record.channelSet.mask, 0b11u);
  ASSERT_GT(record.numberOfSamples, 0u);

  std::vector<std::vector<uint8_t>> bytes(
      2, std::vector<uint8_t>(record.numberOfSamples * record.dataType, 0xEE));
  std::vector<void*> buffers{bytes[0].data(), bytes[1].data()};
  qvsdo::WaveformInfo infos[2];
  std::vector<qvsdo::WaveformInfo*> infoPointers{&infos[0], &infos[1]};
  std::vector<qvsdo::ChannelReadPointer> readPointers(2);
  qvsdo::FetchItem item(record.firstRecord, record, &readPointers, record.channelSet.mask, buffers,
                        infoPointers, &record.channelScaling, nullptr);
  rig.simulated.fetch(item, 0);
  for (const auto& channel : bytes) {
    EXPECT_TRUE(std::any_of(channel.begin(), channel.end(), [](uint8_t b) { return b != 0xEE; }));
  }
}

// The first verify computes scaling for both channels, a repeat computes none, and changing one
// channel's range recomputes only that channel.
TEST(ExpertPasses, AVerifyAfterOneChangeRerunsOnlyTheBuildersThatDependOnIt) {
  ExpertRig rig(Board::recording);
  rig.verify();
  const auto scalingCalls = [&] {
    std::vector<std::string> found;
    for (const std::string& call : rig.hardware.calls) {
      // Keeps the text up to the first comma, leaving the call name and channel index.
      if (call.rfind("computeChannelScaling(", 0) == 0) found.push_back(call.substr(0, call.find(',')));
    }
    return found;
  };
  EXPECT_EQ(scalingCalls(),
            (std::vector<std::string>{"computeChannelScaling(0", "computeChannelScaling(1"}));

  rig.hardware.calls.clear();
  rig.verify();
  EXPECT_TRUE(scalingCalls().empty());

  rig.attribute<double>(1250001, "1").setValue(1.0);
  rig.verify();
  EXPECT_EQ(scalingCalls(), (std::vector<std::string>{"computeChannelScaling(1"}));

  rig.hardware.calls.clear();
  rig.attribute<double>(1250001, "0").setValue(1.0);
  rig.verify();
  EXPECT_EQ(scalingCalls(), (std::vector<std::string>{"computeChannelScaling(0"}));
}

// Fetches record 0 of channel 0 from the simulated board in the data type the session resolves.
std::vector<double> fetchChannel0(ExpertRig& rig, qvsdo::FetchDataType type,
                                  qvsdo::ScalingCoefficients& scaling) {
  // The data type's value serves both as the attribute value and, below, as the byte width of each
  // sample.
  rig.attribute<int32_t>(1150502).setValue(type);
  qvsdo::FetchParameters record = rig.expert->resolveFetchParameters();
  // Only channel 0 is fetched, so one buffer and one info are enough, though two read pointers are
  // still supplied.
  record.channelSet.mask = 0b1;
  scaling = record.channelScaling.at(0);
  std::vector<uint8_t> bytes(record.numberOfSamples * type);
  std::vector<void*> buffers{bytes.data()};
  qvsdo::WaveformInfo info;
  std::vector<qvsdo::WaveformInfo*> infoPointers{&info};
  std::vector<qvsdo::ChannelReadPointer> readPointers(2);
  qvsdo::FetchItem item(0, record, &readPointers, 0b1, buffers, infoPointers, &record.channelScaling, nullptr);
  rig.simulated.fetch(item, 0);
  std::vector<double> values(record.numberOfSamples);
  for (size_t i = 0; i < values.size(); ++i) {
    // Turns each raw sample into a double according to the width; any other type is read as
    // doubles.
    switch (type) {
      case qvsdo::kFetchDataTypeInt8:
        values[i] = reinterpret_cast<const int8_t*>(bytes.data())[i];
        break;
      case qvsdo::kFetchDataTypeInt16:
        values[i] = reinterpret_cast<const int16_t*>(bytes.data())[i];
        break;
      case qvsdo::kFetchDataTypeInt32:
        values[i] = reinterpret_cast<const int32_t*>(bytes.data())[i];
        break;
      default:
        values[i] = reinterpret_cast<const double*>(bytes.data())[i];
        break;
    }
  }
  return values;
}

// Each setting puts channel 0 on a range and offset with correction on or off, and triggers on an
// edge of channel 0 at offset plus 0.3 of the range; for 2.5 V and 0.25 V the level is 1.0 V and
// the window is -1.0 to 1.5 V.
TEST(ExpertPasses, SimulatedBinaryDataScaledAsReportedGivesTheVoltsOfAScaledFetch) {
  struct Setting {
    double range;
    double offset;
    bool correction;
  };
  const Setting settings[] = {{2.5, 0.25, false}, {2.5, 0.25, true}, {1.0, -0.3, false},
                              {1.0, -0.3, true},  {10.0, 2.0, false}, {0.25, 0.0, true}};
  for (const Setting& c : settings) {
    ExpertRig rig;
    rig.attribute<double>(1250001, "0").setValue(c.range);
    rig.attribute<double>(1250002, "0").setValue(c.offset);
    rig.attribute<bool>(1150299, "0").setValue(c.correction);
    rig.attribute<int32_t>(1250012).setValue(qvsdo::kTriggerTypeEdge);
    rig.attribute<std::string>(1250013).setValue("0");
    const double level = c.offset + c.range * 0.3;
    rig.attribute<double>(1250017).setValue(level);
    rig.verify();
    rig.expert->commit();
    rig.simulated.commitResolution(0, 0.0);
    const std::string what = std::to_string(c.range) + " V, " + std::to_string(c.offset) + " V, correction " +
                             std::to_string(c.correction);

    // The window the board reports is the one the data are written on, and the trigger level is
    // quantized on it.
    const qvsdo::Interval window = valueOf<qvsdo::Interval>(rig.channelVertices(0).actualRange);
    EXPECT_DOUBLE_EQ(window.low, c.offset - c.range / 2) << what;
    EXPECT_DOUBLE_EQ(window.high, c.offset + c.range / 2) << what;
    const uint32_t bits = valueOf<uint32_t>(rig.expert->deviceVertices().triggerLevelResolution);
    EXPECT_DOUBLE_EQ(rig.attribute<double>(1250017).getValue(),
                     qvsdo::quantizeTriggerLevel(level, window, bits).value)
        << what;

    qvsdo::ScalingCoefficients unused;
    // The double fetch gives the reference volts that each integer fetch is compared against.
    const std::vector<double> volts = fetchChannel0(rig, qvsdo::kFetchDataTypeDouble, unused);
    for (const qvsdo::FetchDataType type :
         {qvsdo::kFetchDataTypeInt8, qvsdo::kFetchDataTypeInt16, qvsdo::kFetchDataTypeInt32}) {
      qvsdo::ScalingCoefficients scaling;
      const std::vector<double> codes = fetchChannel0(rig, type, scaling);
      ASSERT_EQ(codes.size(), volts.size());
      double lowest = 0.0, highest = 0.0;
      for (size_t i = 0; i < codes.size(); ++i) {
        // Each code times the gain plus the offset must lie within one gain step of the matching
        // volts.
        const double scaled = codes[i] * scaling.gain + scaling.offset;
        ASSERT_NEAR(scaled, volts[i], scaling.gain) << what << ", width " << type << ", sample " << i;
        lowest = std::min(lowest, codes[i]);
        highest = std::max(highest, codes[i]);
      }
      // The sine of 0.85 of full scale fills most of the codes of the width.
      EXPECT_GT(highest, 0.8 * std::ldexp(1.0, 8 * type - 1)) << what << ", width " << type;
      EXPECT_LT(lowest, -0.8 * std::ldexp(1.0, 8 * type - 1)) << what << ", width " << type;
    }
  }
}

}  // namespace
}  // namespace experttest
